#pragma once
// GLSL ES 3.00 sources of the renderer (OpenGL ES 3.0 and WebGL 2 alike). Colours are authored in
// sRGB: the lit shader works in linear light and turns the result back with the exact inverse of
// the sRGB curve, so a surface lit twice as strongly gives twice the light. Colours arrive linear
// from the CPU (color_space.h, the same curve): the shapes' colours, vertex colours (when the mesh
// is uploaded), light and ambient colours; so a pixel pays one curve on the way out, and one more
// only for a picture's texels. Unlit shapes keep their colours as authored (their vertex colours
// are turned back). Fog blends in the screen's space, where the fog colour is
// the sky's, so far shapes fade exactly into the background.

// The sRGB transfer curve: a straight line near black, a power of 2.4 above it; and its inverse.
#define RS_SRGB_CURVES \
  "vec3 ToLinear(vec3 c) {\n" \
  "  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));\n" \
  "}\n" \
  "vec3 ToScreen(vec3 c) {\n" \
  "  c = clamp(c, 0.0, 1.0);\n" \
  "  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));\n" \
  "}\n"

// Lit shapes: one instance per shape, its world matrix, colours and effects as instance attributes.
inline constexpr const char* LIT_VERTEX_SHADER = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aVertexColor;
layout(location = 9) in vec4 aAccent;
layout(location = 10) in float aVertexAccent;
layout(location = 11) in vec4 aEffects;  // rim strength, flash, unused, unused
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform bool uUnlit;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec2 vEffects;
out float vDepth;
)" RS_SRGB_CURVES R"(
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv;
  // Instance colours are linear for lit shapes and as authored for unlit ones; vertex colours linear.
  vec4 vertexColor = uUnlit ? vec4(ToScreen(aVertexColor.rgb), aVertexColor.a) : aVertexColor;
  vColor = vertexColor * mix(aColor, aAccent, aVertexAccent);
  vEffects = aEffects.xy;
  vDepth = (uView * world).z;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* LIT_FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec2 vEffects;
in float vDepth;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uUnlit;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[8];  // xyz the way the light shines, w cosine of the half cone
uniform vec4 uLightColor[8];      // rgb linear colour times intensity, w range
uniform vec3 uAmbientSky;         // linear
uniform vec3 uAmbientGround;      // linear
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end
out vec4 fragColor;
// Built twice: with SHADOWS defined for the camera the sun's shadow map is fitted to, without for
// every other picture and when shadows are off, which then pays nothing for them.
#ifdef SHADOWS
uniform int uShadowLight;  // the light that casts the shadow map
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform vec3 uShadowParams;  // texel size, strength, normal offset
#endif

)" RS_SRGB_CURVES R"(

#ifdef SHADOWS
float Shadow(vec3 n) {
  vec4 p = uShadowMatrix * vec4(vWorldPosition + n * uShadowParams.z, 1.0);
  vec3 c = p.xyz / p.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  // Five filtered taps: each compares four texels, so the edge is a soft ramp.
  float t = uShadowParams.x;
  float lit = texture(uShadowMap, c) * 2.0;
  lit += texture(uShadowMap, c + vec3(-t, -t, 0.0));
  lit += texture(uShadowMap, c + vec3(t, -t, 0.0));
  lit += texture(uShadowMap, c + vec3(-t, t, 0.0));
  lit += texture(uShadowMap, c + vec3(t, t, 0.0));
  return mix(1.0, lit / 6.0, uShadowParams.y);
}
#endif

void main() {
  vec4 base = vColor;  // linear when lit, as authored when unlit
  if (uTextured) {
    vec4 texel = texture(uTexture, vUv);
    base *= vec4(uUnlit ? texel.rgb : ToLinear(texel.rgb), texel.a);
  }
  if (uUnlit) {
    fragColor = base;
    return;
  }
  vec3 albedo = base.rgb;
  vec3 n = normalize(vNormal);
  vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight;
    float attenuation = 1.0;
    if (uLightPosition[i].w == 0.0) {
      toLight = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - vWorldPosition;
      float distance = length(d);
      toLight = d / max(distance, 1e-4);
      // Fades to nothing at the range; the fourth power in linear light looks like a soft square
      // fall-off on screen.
      float falloff = clamp(1.0 - distance / uLightColor[i].w, 0.0, 1.0);
      falloff *= falloff;
      attenuation = falloff * falloff;
      if (uLightPosition[i].w == 2.0) {
        float cosAngle = dot(-toLight, uLightDirection[i].xyz);
        float edge = uLightDirection[i].w;
        attenuation *= smoothstep(edge, mix(edge, 1.0, 0.2), cosAngle);
      }
    }
    float diffuse = max(dot(n, toLight), 0.0);
#ifdef SHADOWS
    if (i == uShadowLight && diffuse > 0.0) attenuation *= Shadow(n);
#endif
    light += uLightColor[i].rgb * attenuation * diffuse;
  }
  vec3 color = albedo * light;
  // A rim of sky light on the edges turned away from the camera lifts characters off the ground.
  float facing = 1.0 - max(dot(n, normalize(uCameraPosition - vWorldPosition)), 0.0);
  color += uAmbientSky * (vEffects.x * facing * facing * facing);
  color = mix(color, vec3(1.0), vEffects.y);
  vec3 screen = ToScreen(color);
  if (uFog) {
    float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    screen = mix(uFogColor, screen, f);
  }
  fragColor = vec4(screen, base.a);
}
)";

// Depth of the shapes seen from the shadow-casting light.
inline constexpr const char* SHADOW_VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0); }
)";

inline constexpr const char* SHADOW_FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky behind everything: a vertical gradient from the background colour at the horizon to a
// deeper one overhead, drawn as one triangle that covers the screen.
inline constexpr const char* SKY_VERTEX_SHADER = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* SKY_FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  float up = normalize(vDirection).y;
  fragColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.75, up)), 1.0);
}
)";

// Screen quads: positions in pixels, a picture and a colour.
inline constexpr const char* QUAD_VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* QUAD_FRAGMENT_SHADER = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";
