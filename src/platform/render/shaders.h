#pragma once
// GLSL ES 3.00 sources of the renderer.

// Lit shapes: one instance per shape, its world matrix and colour as instance attributes.
inline constexpr const char* LIT_VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aVertexColor;
uniform mat4 uViewProjection;
uniform mat4 uView;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv;
  vColor = aColor * aVertexColor;
  vDepth = (uView * world).z;
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* LIT_FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
uniform bool uUnlit;
uniform int uLightCount;
uniform vec4 uLightPosition[8];   // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDirection[8];  // xyz the way the light shines, w cosine of the half cone
uniform vec4 uLightColor[8];      // rgb colour times intensity, w range
uniform vec3 uAmbient;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  if (uUnlit) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight;
    float attenuation = 1.0;
    if (uLightPosition[i].w == 0.0) {
      toLight = -uLightDirection[i].xyz;
    } else {
      vec3 d = uLightPosition[i].xyz - vWorldPosition;
      float distance = length(d);
      toLight = d / max(distance, 1e-4);
      float falloff = clamp(1.0 - distance / uLightColor[i].w, 0.0, 1.0);
      attenuation = falloff * falloff;
      if (uLightPosition[i].w == 2.0) {
        float cosAngle = dot(-toLight, uLightDirection[i].xyz);
        float edge = uLightDirection[i].w;
        attenuation *= smoothstep(edge, mix(edge, 1.0, 0.2), cosAngle);
      }
    }
    light += uLightColor[i].rgb * attenuation * max(dot(n, toLight), 0.0);
  }
  vec3 color = base.rgb * light;
  if (uFog) {
    float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
    color = mix(uFogColor, color, f);
  }
  fragColor = vec4(color, base.a);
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
