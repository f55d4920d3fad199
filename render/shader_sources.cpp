#include "render/shader_sources.h"

namespace eng::render::shaders {

// Lit per vertex: the meshes are flat-faceted, so every vertex of a facet gets the same
// light and the fragment stage only writes the colour (cheap on software renderers).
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

out vec4 vColor;
out float vFog;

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
  vColor = vec4(aColor.rgb * light, min(aColor.a, 1.0));

  float dist = length(world.xyz - uCameraPosition);
  vFog = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  if (aColor.a > 1.5) vFog = 1.0;  // kWhollyFoggedAlpha
  if (aFog >= 0.0) vFog = aFog;      // carried by a piece of a bigger triangle
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(vColor.rgb, uFogColor, vFog), vColor.a);
}
)";

// One quad per blob on the ground plane, drawn twice. First pass: the light that is left
// (1 - darkness) goes into the framebuffer's alpha with MIN blending, so overlapping
// blobs never stack. Second pass (uApply = 1): each pixel under a blob is multiplied by
// that alpha once, and its alpha goes back to 1.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;         // -1..1
layout(location = 1) in vec4 aCentreStrength; // x, z, strength, squareness
layout(location = 2) in vec4 aAxes;           // axisA.xy, axisB.xy
uniform mat4 uViewProjection;
uniform float uGroundHeight;
out vec2 vAlong;  // world units from the centre, along axis A and axis B
out vec2 vCore;   // half-extents of the part of full strength, world units
out float vRim;   // width of the soft rim: the narrow half-axis, so a long blob ends with its caster
out vec2 vShape;  // strength, squareness
void main() {
  float la = max(length(aAxes.xy), 1e-6);
  float lb = max(length(aAxes.zw), 1e-6);
  float rim = min(la, lb);
  // A little margin so the soft edge is not cut by the quad.
  vec2 along = aCorner * (vec2(la, lb) + 0.25 * rim);
  vec2 p = aCentreStrength.xy + aAxes.xy / la * along.x + aAxes.zw / lb * along.y;
  vAlong = along;
  vCore = vec2(la, lb) - rim;
  vRim = rim;
  vShape = aCentreStrength.zw;
  gl_Position = uViewProjection * vec4(p.x, uGroundHeight, p.y, 1.0);
}
)";

const char* const kShadowFragment = R"(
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
  vec2 a = max(abs(vAlong) - vCore, 0.0) / vRim;
  float roundDist = length(a);
  vec2 a4 = a * a * a * a;
  float squareDist = sqrt(sqrt(a4.x + a4.y));
  float d = mix(roundDist, squareDist, vShape.y);
  float shade = vShape.x * (1.0 - smoothstep(0.35, 1.2, d));
  fragColor = vec4(0.0, 0.0, 0.0, 1.0 - shade);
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
