#pragma once

namespace eng::render::shaders {

// GLSL without a #version line: shaderPrelude() adds it (3.30 core or 3.00 es).
// Attribute locations are fixed here and in the code that binds the buffers.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kShadowClusterVertex;
extern const char* const kShadowClusterFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace eng::render::shaders
