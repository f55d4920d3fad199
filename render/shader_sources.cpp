#include "render/shader_sources.h"

namespace eng::render::shaders {

// Lit and fogged per vertex: the meshes are flat-faceted, so every vertex of a facet gets
// the same light, and mixing that one colour toward the fog at the corners gives the
// pixels what mixing per pixel would. The fragment stage only writes the colour it is
// given: one input to spread instead of two, and no mix, for each pixel of a software
// rasteriser.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aFog;  // below 0: from the distance

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;       // unit vector toward the sun
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec2 uFogRange;      // start, end in world units from the camera
uniform vec3 uFogColor;

// FLAT (defined before this source): each facet takes one corner's colour, for facets
// whose corners all have the same (see flat_facets.h).
#ifdef FLAT
flat out vec4 vColor;
#else
out vec4 vColor;
#endif

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Cofactor of the model's 3x3: the normal transform for any scale, up to a factor.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  mat3 cof = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
  float det = dot(c0, cross(c1, c2));
  vec3 n = normalize(cof * aNormal) * sign(det);

  float sun = max(dot(n, uToLight), 0.0);
  // Sky light from above, bounce from the ground below: shaded sides keep their colour.
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 light = ambient + uSunColor * sun;

  float dist = length(world.xyz - uCameraPosition);
  float fog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  if (aColor.a > 1.5) fog = 1.0;  // kWhollyFoggedAlpha
  if (aFog >= 0.0) fog = aFog;      // carried by a piece of a bigger triangle
  vColor = vec4(mix(aColor.rgb * light, uFogColor, fog), min(aColor.a, 1.0));
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
#ifdef FLAT
flat in vec4 vColor;
#else
in vec4 vColor;
#endif
out vec4 fragColor;
void main() {
  fragColor = vColor;
}
)";

// The light a blob leaves at a point: `along` is world units from its centre along its
// axes A and B, `core` the half-extents of its part of full strength, `rim` the width of
// its soft edge (the narrow half-axis, so a long blob ends with its caster), `shape` its
// strength and squareness. Fades out wholly 1.2 rims beyond the core.
#define BLOB_LIGHT_GLSL                                          \
  "float blobLight(vec2 along, vec2 core, float rim, vec2 shape) {\n" \
  "  vec2 a = max(abs(along) - core, 0.0) / rim;\n"              \
  "  float roundDist = length(a);\n"                             \
  "  vec2 a4 = a * a * a * a;\n"                                 \
  "  float squareDist = sqrt(sqrt(a4.x + a4.y));\n"              \
  "  float d = mix(roundDist, squareDist, shape.y);\n"           \
  "  return 1.0 - shape.x * (1.0 - smoothstep(0.35, 1.2, d));\n" \
  "}\n"

// A blob's frame from its axes (axisA.xy, axisB.xy): their lengths and the rim.
#define BLOB_FRAME_GLSL                                          \
  "vec3 blobFrame(vec4 axes) {\n"                                \
  "  float la = max(length(axes.xy), 1e-6);\n"                   \
  "  float lb = max(length(axes.zw), 1e-6);\n"                   \
  "  return vec3(la, lb, min(la, lb));\n"                        \
  "}\n"

// Overlapping blobs (one quad each, drawn twice). First pass: the light that is left goes
// into the framebuffer's alpha with MIN blending, so they never stack. Second pass
// (uApply = 1): each pixel under them is multiplied by that alpha once, and its alpha
// goes back to 1. The quad reaches a quarter rim past the faded edge (blobBounds, in
// blob_passes.h, lays it the same way).
const char* const kShadowVertex = BLOB_FRAME_GLSL R"(
layout(location = 0) in vec2 aCorner;         // -1..1
layout(location = 1) in vec4 aCentreStrength; // x, z, strength, squareness
layout(location = 2) in vec4 aAxes;           // axisA.xy, axisB.xy
uniform mat4 uViewProjection;
uniform float uGroundHeight;
out vec2 vAlong;
out vec2 vCore;
out float vRim;
out vec2 vShape;
void main() {
  vec3 frame = blobFrame(aAxes);
  vec2 along = aCorner * (frame.xy + 0.25 * frame.z);
  vec2 p = aCentreStrength.xy + aAxes.xy / frame.x * along.x + aAxes.zw / frame.y * along.y;
  vAlong = along;
  vCore = frame.xy - frame.z;
  vRim = frame.z;
  vShape = aCentreStrength.zw;
  gl_Position = uViewProjection * vec4(p.x, uGroundHeight, p.y, 1.0);
}
)";

const char* const kShadowFragment = BLOB_LIGHT_GLSL R"(
in vec2 vAlong;
in vec2 vCore;
in float vRim;
in vec2 vShape;
uniform float uApply;
out vec4 fragColor;
void main() {
  if (uApply > 0.5) {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  fragColor = vec4(0.0, 0.0, 0.0, blobLight(vAlong, vCore, vRim, vShape));
}
)";

// A blob alone, or with up to two inside its quad, in one pass: the outer one's quad, the
// least light of them in alpha, which the blending multiplies the colour by. Built once
// for each count of inner blobs (INNER, defined before this source, 0 to 2), so that a
// lone blob pays for one blob's light, not three.
const char* const kShadowClusterVertex = BLOB_FRAME_GLSL R"(
layout(location = 0) in vec2 aCorner;          // -1..1
layout(location = 1) in vec4 aCentreStrength;  // the outer blob: x, z, strength, squareness
layout(location = 2) in vec4 aAxes;            // axisA.xy, axisB.xy
layout(location = 3) in vec4 aInner0CentreStrength;
layout(location = 4) in vec4 aInner0Axes;
layout(location = 5) in vec4 aInner1CentreStrength;
layout(location = 6) in vec4 aInner1Axes;
uniform mat4 uViewProjection;
uniform float uGroundHeight;
out vec2 vAlong[1 + INNER];
out vec2 vCore[1 + INNER];
out vec3 vRims;
out vec2 vShapes[1 + INNER];
// World units from an inner blob's centre along its axes, its core and rim.
void inner(vec2 p, vec4 centreStrength, vec4 axes, out vec2 along, out vec2 core, out float rim) {
  vec3 frame = blobFrame(axes);
  vec2 d = p - centreStrength.xy;
  along = vec2(dot(d, axes.xy / frame.x), dot(d, axes.zw / frame.y));
  core = frame.xy - frame.z;
  rim = frame.z;
}
void main() {
  vec3 frame = blobFrame(aAxes);
  vec2 along = aCorner * (frame.xy + 0.25 * frame.z);
  vec2 p = aCentreStrength.xy + aAxes.xy / frame.x * along.x + aAxes.zw / frame.y * along.y;
  vAlong[0] = along;
  vCore[0] = frame.xy - frame.z;
  vShapes[0] = aCentreStrength.zw;
  float rim1 = 1.0, rim2 = 1.0;
#if INNER >= 1
  inner(p, aInner0CentreStrength, aInner0Axes, vAlong[1], vCore[1], rim1);
  vShapes[1] = aInner0CentreStrength.zw;
#endif
#if INNER >= 2
  inner(p, aInner1CentreStrength, aInner1Axes, vAlong[2], vCore[2], rim2);
  vShapes[2] = aInner1CentreStrength.zw;
#endif
  vRims = vec3(frame.z, rim1, rim2);
  gl_Position = uViewProjection * vec4(p.x, uGroundHeight, p.y, 1.0);
}
)";

const char* const kShadowClusterFragment = BLOB_LIGHT_GLSL R"(
in vec2 vAlong[1 + INNER];
in vec2 vCore[1 + INNER];
in vec3 vRims;
in vec2 vShapes[1 + INNER];
out vec4 fragColor;
void main() {
  float light = blobLight(vAlong[0], vCore[0], vRims.x, vShapes[0]);
#if INNER >= 1
  light = min(light, blobLight(vAlong[1], vCore[1], vRims.y, vShapes[1]));
#endif
#if INNER >= 2
  light = min(light, blobLight(vAlong[2], vCore[2], vRims.z, vShapes[2]));
#endif
  fragColor = vec4(0.0, 0.0, 0.0, light);
}
)";

// Camera-facing round sprites: one instance per particle.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;          // -1..1
layout(location = 1) in vec4 aPositionSize;    // world x, y, z, radius
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vec3 p = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
  vLocal = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vLocal);
  if (d > 1.0) discard;
  float edge = 1.0 - smoothstep(0.8, 1.0, d);
  // A darker rim keeps a particle readable over ground of its own colour (leaves on grass).
  vec3 rgb = vColor.rgb * mix(1.0, 0.72, smoothstep(0.5, 0.95, d));
  fragColor = vec4(rgb, vColor.a * edge);
}
)";

}  // namespace eng::render::shaders
