/*
 * Holds the GLSL bodies of the render passes and hands them out as string views. The mesh and
 * sprite fragment shaders are joined at run time with kDisplayAndFog, whose fog and output
 * functions they share; the rest are returned as they stand. The shaders of the scene passes write
 * colour to output 0 and glow to output 1, and the bloom and composite shaders turn such a pair
 * into the final picture. Outputs of a vertex body and inputs of its fragment body must keep the
 * same names and types, and attribute locations must match the vertex arrays that feed them.
 */
#include "engine/render/gpu/ShaderSources.h"

#include <string>

namespace engine {
namespace {

// Shared by the lit passes: linear light to the 8-bit display, and the three fog curves.
constexpr std::string_view kDisplayAndFog = R"(
vec3 ToDisplay(vec3 linear) {
    // A soft shoulder keeps strong glows from clipping to flat white.
    vec3 over = max(linear - 0.8, 0.0);
    vec3 shaped = min(linear, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
    return pow(clamp(shaped, 0.0, 1.0), vec3(1.0 / 2.2));
}

uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // start, end, density
// 1 while the scene is drawn for post-processing: linear light out, the glow in a second target.
uniform int uHdrOutput;

float FogClear(float distanceToCamera) {
    if (uFogMode == 0) return 1.0;
    if (uFogMode == 1) {
        float span = max(uFogParams.y - uFogParams.x, 1e-4);
        return clamp((uFogParams.y - distanceToCamera) / span, 0.0, 1.0);
    }
    if (uFogMode == 2) return exp(-uFogParams.z * distanceToCamera);
    float x = uFogParams.z * distanceToCamera;
    return exp(-x * x);
}

vec3 ApplyFog(vec3 color, float distanceToCamera) {
    return mix(uFogColor, color, FogClear(distanceToCamera));
}

vec3 Finish(vec3 linear) {
    return uHdrOutput == 1 ? max(linear, vec3(0.0)) : ToDisplay(linear);
}
)";

// Locations 3 to 9 take the seven vec4s of one InstanceData, 112 bytes: four model columns,
// colour, emission and params. The ramp code travels in the emission's w; adding 0.5 before the
// cast rounds it, so 12.9999 still becomes 13. Dividing the normal by the squared column lengths
// undoes the scale: at a scale of 2 the matrix gives 2 and the division by 4 leaves 0.5, which is
// 1 / scale. The 1e-8 floor covers axes scaled to zero. The normal leaves here with any length,
// and the fragment shader normalizes it.
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
layout(location = 9) in vec4 aParams;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vLocalPosition;
out vec3 vLocalNormal;
out vec3 vScale;
out vec4 vColor;
out vec3 vEmission;
out vec4 vParams;
out float vTile;
flat out int vRamp;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vRamp = int(aEmission.w + 0.5);
    // A steady per-block number: neighbouring level blocks differ a touch in shade.
    vTile = fract(sin(dot(floor(model[3].xyz + 0.5), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 squared = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                        dot(model[2].xyz, model[2].xyz));
    // The inverse transpose of rotation-times-scale, without a matrix inverse per vertex.
    vNormal = mat3(model) * (aNormal / max(squared, vec3(1e-8)));
    vScale = sqrt(squared);
    vWorldPosition = world.xyz;
    vLocalPosition = aPosition;
    vLocalNormal = aNormal;
    vColor = aColor;
    vEmission = aEmission.rgb;
    vParams = aParams;
    gl_Position = uViewProjection * world;
}
)";

// The ramp code 13 means row 2 with flag 1: 13 / 4 - 1 = 2 and 13 - 12 = 1. Flags 0 and 1 replace
// the direct light by the ramp, flags 2 and 3 multiply the whole lit colour by it. Lookups aim at
// texel centres, from 0.5 / 64 to 63.5 / 64 in a row of 64, so neighbouring rows never mix. With
// facing 0.8, full shadow and strength 0.5, light is 0.4 and the other 0.4 returns in the shadow
// colour. Points outside the shadow map count as lit. Unlit surfaces skip the lighting but still
// get emission and fog.
constexpr std::string_view kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vLocalPosition;
in vec3 vLocalNormal;
in vec3 vScale;
in vec4 vColor;
in vec3 vEmission;
in vec4 vParams;  // smoothness, receives shadows, unlit, bevel width
in float vTile;
// 0 no ramp; else (row + 1) * 4 + flags (1: read by upward facing, 2: tint the usual shading).
flat in int vRamp;

uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadowMode;  // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowRadius;  // texels
uniform float uShadowNormalOffset;  // world units
uniform mat4 uLightViewProjection;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform int uBoxEdges;
uniform vec3 uShadowColor;
uniform sampler2D uRamps;
uniform vec2 uRampSize;  // texels per ramp, rows

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 fragGlow;

const vec2 kDisk[16] = vec2[](
    vec2(-0.94201624, -0.39906216), vec2(0.94558609, -0.76890725),
    vec2(-0.09418410, -0.92938870), vec2(0.34495938, 0.29387760),
    vec2(-0.91588581, 0.45771432), vec2(-0.81544232, -0.87912464),
    vec2(-0.38277543, 0.27676845), vec2(0.97484398, 0.75648379),
    vec2(0.44323325, -0.97511554), vec2(0.53742981, -0.47373420),
    vec2(-0.26496911, -0.41893023), vec2(0.79197514, 0.19090188),
    vec2(-0.24188840, 0.99706507), vec2(-0.81409955, 0.91437590),
    vec2(0.19984126, 0.78641367), vec2(0.14383161, -0.14100790));

float Noise(vec2 pixel) {
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

float LitByLight(vec3 worldPosition, vec3 normal, float facing) {
    if (uShadowMode == 0) return 1.0;
    // Pushing the lookup out along the normal keeps lit faces free of shadow acne.
    vec3 offset = normal * uShadowNormalOffset * (1.5 - facing);
    vec4 clip = uLightViewProjection * vec4(worldPosition + offset, 1.0);
    vec3 coord = clip.xyz / clip.w * 0.5 + 0.5;
    if (coord.x <= 0.0 || coord.x >= 1.0 || coord.y <= 0.0 || coord.y >= 1.0 || coord.z >= 1.0)
        return 1.0;
    if (uShadowMode == 1) return texture(uShadowMap, coord);
    float angle = Noise(gl_FragCoord.xy) * 6.2831853;
    mat2 spin = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    float lit = 0.0;
    for (int i = 0; i < 16; ++i) {
        vec2 tap = spin * kDisk[i] * uShadowRadius * uShadowTexel;
        lit += texture(uShadowMap, vec3(coord.xy + tap, coord.z));
    }
    return lit / 16.0;
}

float EdgeGlow(float width) {
    // Distance to the nearest edge of this cube face, in world units.
    vec3 a = abs(vLocalNormal);
    vec3 toEdge = (0.5 - abs(vLocalPosition)) * vScale;
    float d;
    if (a.x > 0.5) {
        d = min(toEdge.y, toEdge.z);
    } else if (a.y > 0.5) {
        d = min(toEdge.x, toEdge.z);
    } else {
        d = min(toEdge.x, toEdge.y);
    }
    return 1.0 - smoothstep(0.0, width, d);
}

void main() {
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) normal = -normal;
    vec3 albedo = vColor.rgb;
    if (uBoxEdges == 1 && vParams.w > 0.0) {
        albedo *= 0.9 + 0.2 * vTile;
        float edge = EdgeGlow(vParams.w);
        albedo = mix(albedo, min(albedo * 1.35 + 0.05, vec3(1.0)), edge * 0.75);
    }
    vec3 color = albedo;
    if (vParams.z < 0.5) {
        vec3 toLight = -uLightDirection;
        vec3 toCamera = normalize(uCameraPosition - vWorldPosition);
        float facing = max(dot(normal, toLight), 0.0);
        float shadow = vParams.y > 0.5 && facing > 0.0 ? LitByLight(vWorldPosition, normal, facing) : 1.0;
        float light = facing * mix(1.0 - uShadowStrength, 1.0, shadow);
        // What the shadow takes from the light is given back in the shadow colour.
        vec3 shaded = uShadowColor * (facing - light);
        vec3 direct = uLightColor * light;
        vec3 ramp = vec3(1.0);
        if (vRamp > 0) {
            int flags = vRamp - (vRamp / 4) * 4;
            float along = (flags == 1 || flags == 3) ? normal.y * 0.5 + 0.5 : clamp(light, 0.0, 1.0);
            float row = float(vRamp / 4 - 1);
            vec2 at = vec2((along * (uRampSize.x - 1.0) + 0.5) / uRampSize.x,
                           (row + 0.5) / uRampSize.y);
            ramp = texture(uRamps, at).rgb;
            if (flags < 2) {
                direct = uLightColor * ramp * (flags == 1 ? light : 1.0);
                ramp = vec3(1.0);
            }
        }
        vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
        float smoothness = clamp(vParams.x, 0.0, 1.0);
        float exponent = exp2(2.0 + smoothness * 8.0);
        vec3 halfway = normalize(toLight + toCamera);
        float highlight = pow(max(dot(normal, halfway), 0.0), exponent) * smoothness *
                          (exponent + 8.0) / 50.0;
        float rim = pow(1.0 - max(dot(normal, toCamera), 0.0), 4.0) * 0.25;
        color = (albedo * (ambient * (1.0 + rim) + direct + shaded) +
                 uLightColor * highlight * light) * ramp;
    }
    color += vEmission;
    float clear = FogClear(distance(uCameraPosition, vWorldPosition));
    color = mix(uFogColor, color, clear);
    fragColor = vec4(Finish(color), vColor.a);
    fragGlow = vec4(vEmission * clear, vColor.a);
}
)";

// Uses the same attribute locations for position and model columns as kMeshVertex, so one mesh and
// instance layout can feed both. Its uLightViewProjection has to be the matrix the mesh fragment
// shader gets under that name, otherwise the shadow lookup would compare depths from two different
// projections.
constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uLightViewProjection;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)";

// The useful result of this pass is the depth the rasterizer writes, which the mesh shader later
// compares against through a sampler2DShadow. The constant colour carries no information.
constexpr std::string_view kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// Vertex numbers 0, 1 and 2 give corners (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and
// (-1,3). The part inside the screen has vUv running from 0 to 1, with 0 at the bottom. The depth
// of 1 puts the triangle on the far plane, so a depth test has to accept equal values to let it
// pass over a cleared buffer.
constexpr std::string_view kBackgroundVertex = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen, from the vertex number alone.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// With a horizon height of 0.4 and a width of 0.2, the sky is pure horizon colour at 0.4, pure top
// colour from 0.5 up and pure bottom colour from 0.3 down. Stars sit in cells of 6 x 6 pixels; a
// star setting of 1 lights about 8 % of them, fading in from the horizon upwards. Colours are
// mixed in display space, so high dynamic range output raises them to 2.2 to get linear light,
// which the composite's 1 / 2.2 undoes. The glow output is black, which keeps even the sun out of
// the bloom.
constexpr std::string_view kBackgroundFragment = R"(
in vec2 vUv;
uniform vec3 uBottomColor;
uniform vec3 uTopColor;
// 0 the gradient above; 1 a sky: top, horizon band, bottom, a sun glow and stars.
uniform int uSkyMode;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec4 uSkyShape;  // horizon height, horizon width, sun size, stars
uniform vec4 uSunColor;  // colour, strength
uniform vec2 uSunPosition;
uniform vec2 uScreenSize;
uniform int uHdrOutput;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 fragGlow;

float Hash(vec2 cell) {
    return fract(sin(dot(cell, vec2(41.23, 289.17))) * 24634.6345);
}

vec3 Sky() {
    float y = vUv.y;
    float halfBand = max(uSkyShape.y * 0.5, 1e-3);
    float above = smoothstep(uSkyShape.x, uSkyShape.x + halfBand, y);
    float below = 1.0 - smoothstep(uSkyShape.x - halfBand, uSkyShape.x, y);
    vec3 color = mix(uSkyHorizon, uSkyTop, above);
    color = mix(color, uSkyBottom, below);
    // Distances in screen heights, so the sun stays round on any screen shape.
    float aspect = uScreenSize.x / max(uScreenSize.y, 1.0);
    vec2 fromSun = (vUv - uSunPosition) * vec2(aspect, 1.0);
    float d = length(fromSun) / max(uSkyShape.z, 1e-3);
    float disc = 1.0 - smoothstep(0.85, 1.0, d);
    float halo = exp(-d * 0.9) * 0.45;
    color = mix(color, uSunColor.rgb, clamp((disc + halo) * uSunColor.a, 0.0, 1.0));
    if (uSkyShape.w > 0.0) {
        vec2 cell = floor(gl_FragCoord.xy / 6.0);
        float seed = Hash(cell);
        vec2 spot = vec2(Hash(cell + 17.0), Hash(cell + 31.0)) * 4.0 + 1.0;
        float star = 1.0 - smoothstep(0.4, 1.3, length(mod(gl_FragCoord.xy, 6.0) - spot));
        float shows = step(1.0 - uSkyShape.w * 0.08, seed) * smoothstep(uSkyShape.x, 1.0, y);
        color = mix(color, vec3(1.0, 0.97, 0.9), star * shows * (0.55 + 0.45 * Hash(cell + 5.0)));
    }
    return color;
}

void main() {
    vec3 color;
    if (uSkyMode == 1) {
        color = Sky();
    } else {
        float t = smoothstep(0.0, 1.0, vUv.y);
        color = mix(uBottomColor, uTopColor, t);
    }
    // A faint vignette draws the eye to the middle of the level.
    vec2 centred = vUv - 0.5;
    color *= 1.0 - 0.18 * dot(centred, centred);
    if (uHdrOutput == 1) color = pow(max(color, vec3(0.0)), vec3(2.2));
    fragColor = vec4(color, 1.0);
    fragGlow = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// Positions arrive in world space already, so there is no model matrix. The world position is
// passed on because the fog distance is measured per fragment.
constexpr std::string_view kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aExtra;

uniform mat4 uViewProjection;

out vec3 vWorldPosition;
out vec2 vUv;
out vec4 vColor;
out vec4 vExtra;

void main() {
    vWorldPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    vExtra = aExtra;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Glyphs read a distance field whose outline lies at 0.5. fwidth tells how much the field changes
// over one pixel, so the edge stays about a pixel soft at any text size, and the 1e-4 floor keeps
// the two smoothstep edges apart. A round sprite halfway out has core 0.5 and alpha 0.25. The kind
// is an interpolated float, hence the comparisons with 0.5 and 1.5 instead of equality. Sprites
// that do not glow write black with their alpha, so under alpha blending they cover the glow
// behind them.
constexpr std::string_view kSpriteFragment = R"(
in vec3 vWorldPosition;
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;  // kind (0 glyph, 1 round sprite, 2 solid), extra softness

uniform sampler2D uAtlas;
uniform vec3 uCameraPosition;
// 1 for the additive particles, whose light also blooms.
uniform int uGlowing;

layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 fragGlow;

void main() {
    float alpha = 1.0;
    if (vExtra.x < 0.5) {
        float field = texture(uAtlas, vUv).r;
        float width = max(fwidth(field) * 0.75, 1e-4) + vExtra.y;
        alpha = smoothstep(0.5 - width, 0.5 + width, field);
    } else if (vExtra.x < 1.5) {
        float r = length(vUv * 2.0 - 1.0);
        float core = 1.0 - smoothstep(0.0, 1.0, r);
        alpha = core * core;
    }
    if (alpha <= 0.003) discard;
    float clear = FogClear(distance(uCameraPosition, vWorldPosition));
    vec3 color = mix(uFogColor, vColor.rgb, clear);
    fragColor = vec4(Finish(color), vColor.a * alpha);
    fragGlow = vec4(uGlowing == 1 ? vColor.rgb * clear : vec3(0.0), vColor.a * alpha);
}
)";

// Positions are in the units of uScreenSize, with the origin at the bottom left and y upwards. On
// a width of 1920, x = 480 becomes 480 / 1920 * 2 - 1 = -0.5. uScreenSize must not be zero.
constexpr std::string_view kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aKind;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vKind;

void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vKind = aKind;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For panels vUv is the offset from the panel's centre, in the same units as the half sizes, and d
// is the signed distance to the rounded outline, negative inside. With half sizes 100 and 50 and
// radius 10, the point (100, 0) gives q = (10, -40) and d = 10 - 10 = 0, where alpha is 0.5. The
// sharp corner (100, 50) gives d = 14.1 - 10 = 4.1 and is cut away. The fade reaches the blur
// width beyond the outline, so the quad has to be larger than the panel by that much.
constexpr std::string_view kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;  // glyphs: extra softness; panels: half width, half height, radius, blur
in float vKind;  // 0 glyph, 1 panel, 2 blurred panel (shadow), 3 solid

uniform sampler2D uAtlas;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 color = vColor;
    float alpha = 1.0;
    if (vKind < 0.5) {
        float field = texture(uAtlas, vUv).r;
        float width = max(fwidth(field) * 0.75, 1e-4) + vShape.x;
        alpha = smoothstep(0.5 - width, 0.5 + width, field);
    } else if (vKind < 2.5) {
        vec2 q = abs(vUv) - (vShape.xy - vShape.z);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
        float blur = max(vShape.w, 0.75);
        alpha = 1.0 - smoothstep(-blur, blur, d);
        if (vKind < 1.5) {
            // A thin darker rim gives the panel an edge against light backgrounds.
            float rim = smoothstep(-3.0, -1.0, d);
            color.rgb *= 1.0 - 0.12 * rim;
        }
    }
    if (alpha <= 0.003) discard;
    fragColor = vec4(color.rgb, color.a * alpha);
}
)";

// One triangle over the whole target.
constexpr std::string_view kFullScreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Halves the glow: four bilinear taps average sixteen texels of the level above.
constexpr std::string_view kBloomDownFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceTexel;
// Above 0 on the first halving only: glow below it is left out, the rest keeps its colour.
uniform float uThreshold;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 sum = texture(uSource, vUv + uSourceTexel * vec2(-1.0, -1.0)).rgb;
    sum += texture(uSource, vUv + uSourceTexel * vec2(1.0, -1.0)).rgb;
    sum += texture(uSource, vUv + uSourceTexel * vec2(-1.0, 1.0)).rgb;
    sum += texture(uSource, vUv + uSourceTexel * vec2(1.0, 1.0)).rgb;
    vec3 color = sum * 0.25;
    if (uThreshold > 0.0) {
        float peak = max(color.r, max(color.g, color.b));
        color *= max(peak - uThreshold, 0.0) / max(peak, 1e-4);
    }
    fragColor = vec4(color, 1.0);
}
)";

// Spreads the level below back up with a 3 x 3 tent, added onto the level it is drawn into.
constexpr std::string_view kBloomUpFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceTexel;
uniform float uSpread;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 t = uSourceTexel;
    vec3 sum = texture(uSource, vUv).rgb * 4.0;
    sum += (texture(uSource, vUv + vec2(-t.x, 0.0)).rgb + texture(uSource, vUv + vec2(t.x, 0.0)).rgb +
            texture(uSource, vUv + vec2(0.0, -t.y)).rgb + texture(uSource, vUv + vec2(0.0, t.y)).rgb) * 2.0;
    sum += texture(uSource, vUv - t).rgb + texture(uSource, vUv + t).rgb +
           texture(uSource, vUv + vec2(t.x, -t.y)).rgb + texture(uSource, vUv + vec2(-t.x, t.y)).rgb;
    fragColor = vec4(sum / 16.0 * uSpread, 1.0);
}
)";

// The picture as shown: bloom, exposure and filter, tone mapping, grade, vignette.
constexpr std::string_view kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform int uBloomOn;
uniform float uBloomIntensity;
uniform vec3 uExposure;  // exposure times the colour filter
uniform int uToneMapper;  // 0 none, 1 neutral, 2 filmic
uniform int uGradeOn;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uShadowTint;
uniform int uVignetteOn;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform vec3 uVignetteColor;
uniform float uAspect;
layout(location = 0) out vec4 fragColor;

vec3 Neutral(vec3 x) {
    vec3 over = max(x - 0.8, 0.0);
    return min(x, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

vec3 Filmic(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
    vec3 light = texture(uScene, vUv).rgb;
    if (uBloomOn == 1) light += texture(uBloom, vUv).rgb * uBloomIntensity;
    light = max(light * uExposure, vec3(0.0));
    vec3 mapped = uToneMapper == 1 ? Neutral(light) : uToneMapper == 2 ? Filmic(light) : light;
    vec3 color = pow(clamp(mapped, 0.0, 1.0), vec3(1.0 / 2.2));
    if (uGradeOn == 1) {
        color = uShadowTint + color * (1.0 - uShadowTint);
        float luma = dot(color, vec3(0.2126, 0.7152, 0.0722));
        color = mix(vec3(luma), color, uSaturation);
        color = (color - 0.5) * uContrast + 0.5;
    }
    if (uVignetteOn == 1) {
        vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0) / max(length(vec2(uAspect, 1.0)) * 0.5, 1e-3);
        float inner = 1.0 - clamp(uVignetteSmoothness, 0.01, 1.0);
        float v = smoothstep(inner, 1.0, length(d)) * uVignetteIntensity;
        color = mix(color, uVignetteColor, clamp(v, 0.0, 1.0));
    }
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

}  // namespace

// The tile number depends only on the unit cell around the model's origin: 1.6 and 2.3 both become
// 2 after adding 0.5 and flooring. A block that moves into another cell therefore changes its
// shade.
std::string_view ShaderSources::MeshVertex() {
    return kMeshVertex;
}

// The shared part goes first because GLSL needs functions declared before they are called. The
// joined string is a static, made on the first call, so the returned view stays valid. Without
// high dynamic range, Finish applies the soft shoulder here: a linear 1.0 becomes 0.8 + 0.2 * (1 -
// exp(-1)) = 0.926 and about 0.97 after the display curve.
std::string_view ShaderSources::MeshFragment() {
    static const std::string source = std::string(kDisplayAndFog) + std::string(kMeshFragment);
    return source;
}

std::string_view ShaderSources::DepthVertex() {
    return kDepthVertex;
}

std::string_view ShaderSources::DepthFragment() {
    return kDepthFragment;
}

std::string_view ShaderSources::BackgroundVertex() {
    return kBackgroundVertex;
}

// Declares uHdrOutput itself instead of taking kDisplayAndFog, since its colours need the opposite
// conversion and no fog.
std::string_view ShaderSources::BackgroundFragment() {
    return kBackgroundFragment;
}

std::string_view ShaderSources::SpriteVertex() {
    return kSpriteVertex;
}

// Joined like MeshFragment, so text and particles fade with distance by the same curve as meshes.
// In linear fog from 10 to 50, a sprite at distance 20 keeps (50 - 20) / 40 = 0.75 of its own
// colour.
std::string_view ShaderSources::SpriteFragment() {
    static const std::string source = std::string(kDisplayAndFog) + std::string(kSpriteFragment);
    return source;
}

std::string_view ShaderSources::ScreenVertex() {
    return kScreenVertex;
}

// Writes colours as given, without Finish, because screen items go over a picture already
// converted for display.
std::string_view ShaderSources::ScreenFragment() {
    return kScreenFragment;
}

// Differs from the background's triangle in its depth, 0 instead of 1. The visible vUv range of 0
// to 1 maps the whole source texture onto the whole target.
std::string_view ShaderSources::FullScreenVertex() {
    return kFullScreenVertex;
}

// At exact half size a target pixel's centre falls on a corner between four source texels, and so
// does each tap one texel away, which is why linear filtering on the source is needed for the
// sixteen-texel average. With a threshold of 1, a peak of 1.5 scales all three channels by 0.5 /
// 1.5, a third, and the hue stays.
std::string_view ShaderSources::BloomDownFragment() {
    return kBloomDownFragment;
}

std::string_view ShaderSources::BloomUpFragment() {
    return kBloomUpFragment;
}

std::string_view ShaderSources::CompositeFragment() {
    return kCompositeFragment;
}

}  // namespace engine
