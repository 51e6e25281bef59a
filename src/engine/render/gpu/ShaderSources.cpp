/*
 * Stores the GLSL text of five vertex and fragment pairs and hands each body out as a view that
 * stays valid until the program ends. Eight bodies are returned as they stand; the mesh and sprite
 * fragment bodies call ToDisplay and ApplyFog, so the shared block is joined in front of them on
 * first use. Lit colours stay linear through lighting and fog, and are converted for the display
 * as the last step. Attribute locations are fixed in the text, so vertex buffers must follow them,
 * and the outputs of a vertex body must match its fragment body's inputs by name and type.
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

vec3 ApplyFog(vec3 color, float distanceToCamera) {
    if (uFogMode == 0) return color;
    float clear = 1.0;
    if (uFogMode == 1) {
        float span = max(uFogParams.y - uFogParams.x, 1e-4);
        clear = clamp((uFogParams.y - distanceToCamera) / span, 0.0, 1.0);
    } else if (uFogMode == 2) {
        clear = exp(-uFogParams.z * distanceToCamera);
    } else {
        float x = uFogParams.z * distanceToCamera;
        clear = exp(-x * x);
    }
    return mix(uFogColor, color, clear);
}
)";

// The instance's model matrix arrives as four columns in locations 3 to 6. The normal shortcut
// holds only while those columns are perpendicular, so a sheared matrix would tilt the lighting.
// With a scale of 2 along x, the normal's x is divided by 4 and multiplied by a column of length
// 2, giving the needed 1/2; the 1e-8 floor avoids dividing by zero on a flattened axis. The shade
// number uses the rounded position, so x = 1.6 and x = 2.4 share one, while a block that moves
// past a half unit changes shade.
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

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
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

// Shadow only reduces direct light: at strength 0.6 a fully shadowed point keeps 0.4 of it, and
// ambient is untouched. Points outside the shadow map's sides or beyond its far end count as lit.
// The normal offset grows from 0.5 to 1.5 times its setting as the surface turns from facing the
// light to grazing it. uLightDirection is used as given, so it must have unit length. EdgeGlow
// expects a cube spanning -0.5 to 0.5: local 0.4 on a side scaled to 4 is 0.4 units from the edge.
// Emission is added to unlit surfaces too, and before fog, so distance hides it.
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

layout(location = 0) out vec4 fragColor;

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
        vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
        float smoothness = clamp(vParams.x, 0.0, 1.0);
        float exponent = exp2(2.0 + smoothness * 8.0);
        vec3 halfway = normalize(toLight + toCamera);
        float highlight = pow(max(dot(normal, halfway), 0.0), exponent) * smoothness *
                          (exponent + 8.0) / 50.0;
        float rim = pow(1.0 - max(dot(normal, toCamera), 0.0), 4.0) * 0.25;
        color = albedo * (ambient * (1.0 + rim) + uLightColor * light) +
                uLightColor * highlight * light;
    }
    color += vEmission;
    color = ApplyFog(color, distance(uCameraPosition, vWorldPosition));
    fragColor = vec4(ToDisplay(color), vColor.a);
}
)";

// Locations 0 and 3 to 6 match the mesh vertex body, so the same vertex and instance layout serves
// both passes. The light matrix must be the one later given to the mesh fragment body, or its
// lookups land in the wrong place on the map.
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

// The useful result is the depth that rasterising writes; the colour is a constant. Instance alpha
// is not read, so a half-transparent mesh drawn with this pair casts a full shadow.
constexpr std::string_view kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// Draw three vertices; no attributes are read. Numbers 0, 1 and 2 give corners (0,0), (2,0) and
// (0,2), which become clip positions (-1,-1), (3,-1) and (-1,3), so vUv runs from 0 to 1 over the
// visible part. Depth lies on the far plane, so a strict less-than test against a buffer cleared
// to 1 would reject it.
constexpr std::string_view kBackgroundVertex = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the screen, from the vertex number alone.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The vignette is mild: the squared distance from the centre reaches 0.5 in a corner, which leaves
// 0.91 of the colour there.
constexpr std::string_view kBackgroundFragment = R"(
in vec2 vUv;
uniform vec3 uBottomColor;
uniform vec3 uTopColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float t = smoothstep(0.0, 1.0, vUv.y);
    vec3 color = mix(uBottomColor, uTopColor, t);
    // A faint vignette draws the eye to the middle of the level.
    vec2 centred = vUv - 0.5;
    color *= 1.0 - 0.18 * dot(centred, centred);
    fragColor = vec4(color, 1.0);
}
)";

// Positions are already in world space and there is no per-sprite matrix, so any turning towards
// the camera must be done before the vertices are uploaded. Location 1 is the texture coordinate
// here but the normal in the mesh body, so the two layouts cannot be swapped.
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

// A glyph's outline lies where the atlas field is 0.5. The blend width follows how fast the field
// changes per pixel, which keeps edges equally sharp at any size: a change of 0.1 blends from
// 0.425 to 0.575. A round sprite has alpha 1 at its centre and 0.25 halfway out. The discard tests
// the shape alone, before the vertex alpha is applied. Colour is not multiplied by alpha, so
// blending has to do that.
constexpr std::string_view kSpriteFragment = R"(
in vec3 vWorldPosition;
in vec2 vUv;
in vec4 vColor;
in vec4 vExtra;  // kind (0 glyph, 1 round sprite, 2 solid), extra softness

uniform sampler2D uAtlas;
uniform vec3 uCameraPosition;

layout(location = 0) out vec4 fragColor;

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
    vec3 color = ApplyFog(vColor.rgb, distance(uCameraPosition, vWorldPosition));
    fragColor = vec4(ToDisplay(color), vColor.a * alpha);
}
)";

// Maps positions in uScreenSize's units to clip space: on a width of 800, x = 400 becomes 0 and x
// = 800 becomes 1. The y axis is not flipped, so y = 0 is the bottom of the viewport.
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

// For panels vUv is the offset from the panel's centre, in the units of vShape, and d is the
// signed distance to the rounded outline, negative inside. With half size 50 by 20 and radius 5,
// the point (50,0) gives q = (5,-15) and d = 0, so alpha is 0.5. The fade reaches as far outside
// the outline as inside, so the quad must be larger than the panel by the blur width or the fade
// is cut off.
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

}  // namespace

std::string_view ShaderSources::MeshVertex() {
    return kMeshVertex;
}

// Fog thins linearly in mode 1: with start 10 and end 30, a point at 20 keeps half its colour.
// ToDisplay bends values above 0.8, so a light of 1.0 becomes about 0.93 before gamma.
std::string_view ShaderSources::MeshFragment() {
    // The shared block goes first because GLSL needs a function declared before its use. The
    // string is static because the returned view points into it.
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

// No shared block is added, so the gradient colours reach the output without gamma, unlike the fog
// colour: equal numbers in both will not look equal.
std::string_view ShaderSources::BackgroundFragment() {
    return kBackgroundFragment;
}

std::string_view ShaderSources::SpriteVertex() {
    return kSpriteVertex;
}

std::string_view ShaderSources::SpriteFragment() {
    // Uniforms belong to one program, so the fog values must be set here as well as on the mesh
    // program for both to fade alike.
    static const std::string source = std::string(kDisplayAndFog) + std::string(kSpriteFragment);
    return source;
}

std::string_view ShaderSources::ScreenVertex() {
    return kScreenVertex;
}

// Panels and screen text are neither fogged nor gamma-converted; their colours are taken as
// display values.
std::string_view ShaderSources::ScreenFragment() {
    return kScreenFragment;
}

}  // namespace engine
