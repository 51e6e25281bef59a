// What drawing costs the main thread: one frame of a 500-object scene drawn offscreen at 1170 x 540
// through the engine (scene walk, visibility, batching, shadow map, view, resolve), against a bare
// loop that draws the same meshes with the same shaders and the same passes straight through GL
// from arrays prepared once (the floor). Both wait for the GPU at the end of each frame, so the
// times are of whole frames; CPU is the calling thread's, which is where the engine's own work
// runs (Mesa's llvmpipe rasterises on its own threads). PostProcessedFrame draws the same scene
// with a post-processing profile: none, each effect alone, then all four, at half and at the full
// reference screen.
//
//   bench_Render --benchmark_counters_tabular=true
//   bench_Render --benchmark_filter=PostProcessed

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/gpu/FrameTargets.h"
#include "engine/render/gpu/GpuMesh.h"
#include "engine/render/gpu/GpuRenderer.h"
#include "engine/render/gpu/InstanceData.h"
#include "engine/render/gpu/ShaderProgram.h"
#include "engine/render/gpu/ShaderSources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace {

// Times whole frames of one fixed scene drawn two ways. SceneLayout and MaterialColor are the
// common source: BuildScene turns them into world objects for EngineFrame and PostProcessedFrame,
// while BareLoop turns them into instance arrays and issues the GL calls itself. Each benchmark
// sets up its offscreen target first and skips if that fails, draws three untimed frames, runs the
// timed loop and then reports counters. Camera, sun and sizes are written out separately in
// BuildScene and BareLoop, so a change to one has to be repeated in the other or the two times
// stop being comparable.
constexpr int kWidth = 1170;
constexpr int kHeight = 540;
constexpr int kObjects = 500;
constexpr int kMaterials = 8;
const engine::PrimitiveMesh kMeshes[] = {engine::PrimitiveMesh::Cube, engine::PrimitiveMesh::Sphere,
                                         engine::PrimitiveMesh::Capsule,
                                         engine::PrimitiveMesh::Cylinder};

// One object of the scene, the same for both loops.
struct Placed {
    glm::vec3 position;
    glm::vec3 scale;
    engine::PrimitiveMesh mesh;
    int material;
};

// A level-like wall of 25 x 20 small things in front of a camera at z = -30.
std::vector<Placed> SceneLayout() {
    std::vector<Placed> placed;
    for (int i = 0; i < kObjects; ++i) {
        // Columns run 0 to 24, so x goes from -13.2 to 13.2; rows 0 to 19 put y between -5.7 and
        // 5.7. The wall is centred on the camera axis only while kObjects is 500. Depth cycles
        // through 0, 0.5 and 1.
        int column = i % 25, row = i / 25;
        // The mesh changes after each run of seven objects and repeats after 28: object 30 gives
        // 30 / 7 = 4, 4 % 4 = 0, a cube. Materials change with each object, so neighbours sharing
        // a mesh differ in colour. In total there are 126 cubes, spheres and capsules each, and
        // 122 cylinders.
        placed.push_back({{column * 1.1f - 13.2f, row * 0.6f - 5.7f, (i % 3) * 0.5f},
                          glm::vec3(0.5f),
                          kMeshes[(i / 7) % 4],
                          i % kMaterials});
    }
    return placed;
}

// Index 0 gives red 0.3 and blue 0.9, index 7 red 0.86 and blue 0.41, so the eight materials
// differ and stay between 0 and 1.
glm::vec4 MaterialColor(int index) {
    return {0.3f + 0.08f * index, 0.5f, 0.9f - 0.07f * index, 1.0f};
}

// The 500 objects, a camera and a sun in `engine`'s world; the materials stay alive in
// `materials`.
void BuildScene(engine::Engine& engine, std::vector<std::shared_ptr<engine::Material>>& materials) {
    engine::World& world = engine.GetWorld();
    engine::Object& cameraObject = world.CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -30});
    cameraObject.AddComponent<engine::Camera>().fieldOfView = 30.0f;
    engine::Object& sun = world.CreateObject("Sun");
    // BareLoop rebuilds this rotation by hand from the same 45 and -60 degrees.
    sun.GetTransform().SetEulerAngles({45, -60, 0});
    sun.AddComponent<engine::DirectionalLight>();
    for (int i = 0; i < kMaterials; ++i) {
        materials.push_back(std::make_shared<engine::Material>());
        materials.back()->color = MaterialColor(i);
    }
    int index = 0;
    for (const Placed& placed : SceneLayout()) {
        engine::Object& object = world.CreateObject("Thing" + std::to_string(index));
        object.GetTransform().SetPosition(placed.position);
        object.GetTransform().SetLocalScale(placed.scale);
        auto& meshRenderer = object.AddComponent<engine::MeshRenderer>();
        meshRenderer.mesh = placed.mesh;
        meshRenderer.SetSharedMaterial(materials[placed.material]);
        // A tenth glow with their own material copy, as pressed buttons do.
        if (index % 10 == 0) {
            // Taken after the shared material is set, so the glow goes on this object's material
            // alone; written through the shared one it would light the other objects using it too.
            // Indices 0, 10 and so on to 490 make 50 glowing objects, whereas BareLoop gives all
            // its instances zero emission.
            engine::Material& own = meshRenderer.Material();
            own.EnableKeyword("_EMISSION");
            own.emissionColor = {0.2f, 1.6f, 2.0f, 0.0f};
        }
        ++index;
    }
}

void EngineFrame(benchmark::State& state) {
    engine::Engine engine({QT_BENCH_ASSETS_DIR, true});
    auto* renderer = engine.GetSubsystem<engine::Renderer>();
    if (!renderer->StartOffscreen(kWidth, kHeight)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::vector<std::shared_ptr<engine::Material>> materials;
    BuildScene(engine, materials);
    // Untimed frames, so that work done only when the scene is first drawn stays out of the
    // figures.
    engine.RunHeadlessFrames(3);
    for (auto _ : state) {
        engine.RunHeadlessFrame();
        glFinish();
    }
    // These counters describe the last frame drawn, not a sum over the iterations.
    const engine::Renderer::Stats& stats = renderer->LastFrameStats();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["viewMeshDraws"] = stats.viewMeshDraws;
    state.counters["shadowMeshDraws"] = stats.shadowMeshDraws;
    state.counters["visible"] = stats.visibleRenderers;
}

// range(0): 0 no profile, 1 tone mapping, 2 bloom, 3 colour grade, 4 vignette, 5 all four;
// range(1): the screen's width (its height is 540 / 1170 of it).
void PostProcessedFrame(benchmark::State& state) {
    const int effects = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    // Multiplying before dividing matters in integers: 2340 * 540 / 1170 is 1080, while 540 / 1170
    // on its own would be 0.
    const int height = width * kHeight / kWidth;
    engine::Engine engine({QT_BENCH_ASSETS_DIR, true});
    auto* renderer = engine.GetSubsystem<engine::Renderer>();
    if (!renderer->StartOffscreen(width, height)) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::vector<std::shared_ptr<engine::Material>> materials;
    BuildScene(engine, materials);
    // Created for case 0 as well, so the runs differ in the profile and not in the number of
    // objects.
    auto& lighting =
        engine.GetWorld().CreateObject("Lighting").AddComponent<engine::SceneLighting>();
    if (effects > 0) {
        auto profile = std::make_shared<engine::PostProcessProfile>();
        // A value of 1 to 4 matches one of these four tests and 5 matches them all: 2 turns on
        // bloom alone.
        profile->toneMapping = effects == 1 || effects == 5;
        profile->bloom = effects == 2 || effects == 5;
        profile->colorGrade = effects == 3 || effects == 5;
        profile->vignette = effects == 4 || effects == 5;
        profile->contrast = 1.1f;
        profile->saturation = 1.1f;
        lighting.postProcessing = profile;
    }
    const char* names[] = {"none", "tone map", "bloom", "grade", "vignette", "all four"};
    // The effect number indexes the array directly, so a new case needs a name here as well as its
    // flag above.
    state.SetLabel(std::string(names[effects]) + " " + std::to_string(width) + "x" +
                   std::to_string(height));
    engine.RunHeadlessFrames(3);
    // Can only be asked once a frame has been drawn. Without this check a run whose effects did
    // not take place would report plain frame times under an effect's label.
    if (effects > 0 && !renderer->LastFrameStats().postProcessed) {
        state.SkipWithError("post-processing is not available on this GL");
        return;
    }
    for (auto _ : state) {
        engine.RunHeadlessFrame();
        glFinish();
    }
    state.counters["drawCalls"] = renderer->LastFrameStats().drawCalls;
}

void BareLoop(benchmark::State& state) {
    std::string error;
    // The GL calls below need this context. Being declared before the shaders, meshes and targets,
    // it is also destroyed after them.
    auto context = engine::OffscreenContext::Create(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::ShaderProgram meshShader, depthShader, backgroundShader;
    // The chain stops at the first program that fails, so the error text belongs to that one.
    if (!meshShader.Build("mesh", engine::ShaderSources::MeshVertex(),
                          engine::ShaderSources::MeshFragment(), false, error) ||
        !depthShader.Build("depth", engine::ShaderSources::DepthVertex(),
                           engine::ShaderSources::DepthFragment(), false, error) ||
        !backgroundShader.Build("background", engine::ShaderSources::BackgroundVertex(),
                                engine::ShaderSources::BackgroundFragment(), false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Indexed by the PrimitiveMesh value, which is also what the ranges store.
    engine::GpuMesh meshes[engine::kPrimitiveMeshCount];
    for (int kind = 0; kind < engine::kPrimitiveMeshCount; ++kind)
        meshes[kind].Upload(engine::MeshData::Primitive(static_cast<engine::PrimitiveMesh>(kind)));
    engine::FrameTargets targets;
    if (!targets.Resize(kWidth, kHeight, engine::GpuRenderer::kSamples, error) ||
        !targets.CreateShadowMap(engine::GpuRenderer::kShadowMapSize, error)) {
        state.SkipWithError(error.c_str());
        return;
    }

    // Everything a frame needs, prepared once: instances grouped by mesh.
    std::vector<engine::InstanceData> instances;
    std::vector<std::pair<int, size_t>> ranges;  // mesh, first
    std::vector<size_t> counts;
    // One pass over the layout per mesh kind puts the instances of a kind next to each other, so a
    // single instanced draw covers them all.
    for (int kind = 0; kind < engine::kPrimitiveMeshCount; ++kind) {
        size_t first = instances.size();
        int i = 0;
        for (const Placed& placed : SceneLayout()) {
            if (static_cast<int>(placed.mesh) == kind) {
                engine::InstanceData data;
                // Scale acts first and the translation second. The other way round, the position
                // would be halved too and x = 13.2 would land at 6.6.
                data.model =
                    glm::scale(glm::translate(glm::mat4(1.0f), placed.position), placed.scale);
                glm::vec4 color = MaterialColor(placed.material);
                // The power 2.2 takes the colour from gamma-encoded to linear: a green of 0.5
                // becomes about 0.22. Alpha is left out of it and stays 1.
                data.color = glm::vec4(glm::pow(glm::vec3(color), glm::vec3(2.2f)), 1.0f);
                data.emission = glm::vec4(0.0f);
                data.params = {0.25f, 1.0f, 0.0f, 0.0f};
                instances.push_back(data);
            }
            ++i;
        }
        // Kinds with no instances get no entry, which avoids empty draws. ranges and counts grow
        // together, so index r means the same group in both.
        if (instances.size() > first) {
            ranges.emplace_back(kind, first);
            counts.push_back(instances.size() - first);
        }
    }
    // The inverse of the camera's placement moves the wall to about z = 30, in front of a
    // left-handed projection that looks along +z.
    glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -30)));
    // The cast keeps the aspect at about 2.17, where integer division would give 2. At distance 30
    // the view is roughly 16 high and 35 wide, so the whole wall fits.
    glm::mat4 viewProjection =
        glm::perspectiveLH_NO(glm::radians(30.0f), float(kWidth) / kHeight, 0.3f, 1000.0f) * view;
    // Pitch is applied first, then yaw. The forward axis becomes about (-0.61, -0.71, 0.35), light
    // falling downwards.
    glm::quat sunRotation = glm::angleAxis(glm::radians(-60.0f), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
    // Only the rotation is inverted, since a directional light has no position; the box is centred
    // on the world origin. The wall reaches about 14 units from there, well inside the 30 on each
    // side.
    glm::mat4 lightView = glm::inverse(glm::mat4_cast(sunRotation));
    glm::mat4 lightViewProjection =
        glm::orthoLH_NO(-30.0f, 30.0f, -30.0f, 30.0f, -80.0f, 60.0f) * lightView;
    glm::vec3 lightDirection = sunRotation * glm::vec3(0, 0, 1);
    GLuint instanceBuffer = 0, emptyVao = 0;
    glGenBuffers(1, &instanceBuffer);
    // Core-profile GL needs a vertex array bound even for a draw without attributes, such as the
    // background's three vertices.
    glGenVertexArrays(1, &emptyVao);

    auto frame = [&] {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Sent again each frame although the data never changes, so the floor includes the cost of
        // an upload. Both passes then read this buffer.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instances.size() * sizeof(engine::InstanceData)),
                     instances.data(), GL_STREAM_DRAW);
        // The shadow map has to be drawn first because the view pass samples it.
        glBindFramebuffer(GL_FRAMEBUFFER, targets.ShadowFramebuffer());
        glViewport(0, 0, targets.ShadowMapSize(), targets.ShadowMapSize());
        glEnable(GL_DEPTH_TEST);
        // The depth mask also governs glClear, so it must be on before the clear.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The previous frame's view pass left culling on; here both sides of a mesh should cast
        // shadow.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depth slightly away from the light so surfaces do not shadow
        // themselves. It is switched off after the pass, or the view's depths would shift too.
        glPolygonOffset(1.1f, 2.0f);
        depthShader.Use();
        depthShader.Set("uLightViewProjection", lightViewProjection);
        // In each pair, first is the mesh index and second the position of its first instance in
        // the buffer.
        for (size_t r = 0; r < ranges.size(); ++r)
            meshes[ranges[r].first].DrawInstanced(instanceBuffer, ranges[r].second, counts[r]);
        glDisable(GL_POLYGON_OFFSET_FILL);

        glBindFramebuffer(GL_FRAMEBUFFER, targets.SceneFramebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // With the test off, depth is not written either, so the background leaves the cleared
        // depth alone and cannot hide a mesh.
        glDisable(GL_DEPTH_TEST);
        backgroundShader.Use();
        backgroundShader.Set("uBottomColor", glm::vec3(0.55f, 0.72f, 0.86f));
        backgroundShader.Set("uTopColor", glm::vec3(0.55f, 0.72f, 0.86f));
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // GL's default is counter-clockwise. This has to agree with the meshes' winding under the
        // left-handed view, or culling would remove the near faces.
        glFrontFace(GL_CW);
        meshShader.Use();
        meshShader.Set("uViewProjection", viewProjection);
        meshShader.Set("uCameraPosition", glm::vec3(0, 0, -30));
        meshShader.Set("uLightDirection", lightDirection);
        meshShader.Set("uLightColor", glm::vec3(0.9f));
        meshShader.Set("uAmbientSky", glm::vec3(0.35f, 0.44f, 0.63f));
        meshShader.Set("uAmbientGround", glm::vec3(0.13f, 0.11f, 0.1f));
        meshShader.Set("uShadowMode", 2);
        meshShader.Set("uShadowStrength", 0.75f);
        meshShader.Set("uShadowRadius", 2.0f);
        meshShader.Set("uShadowNormalOffset", 0.04f);
        meshShader.Set("uLightViewProjection", lightViewProjection);
        // A sampler uniform takes a texture unit number, here matching GL_TEXTURE1 below, not the
        // texture's name.
        meshShader.Set("uShadowMap", 1);
        meshShader.Set("uShadowTexel", glm::vec2(1.0f / engine::GpuRenderer::kShadowMapSize));
        meshShader.Set("uFogMode", 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, targets.ShadowTexture());
        glActiveTexture(GL_TEXTURE0);
        for (size_t r = 0; r < ranges.size(); ++r) {
            meshShader.Set("uBoxEdges", ranges[r].first == 0 ? 1 : 0);
            meshes[ranges[r].first].DrawInstanced(instanceBuffer, ranges[r].second, counts[r]);
        }
        targets.Resolve();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glFinish();
    };
    for (int i = 0; i < 3; ++i)
        frame();
    for (auto _ : state)
        frame();
    // One background draw plus one draw per range in each of the two passes: four ranges give 1 +
    // 2 * 4 = 9.
    state.counters["drawCalls"] = static_cast<double>(1 + 2 * ranges.size());
    state.counters["viewMeshDraws"] = static_cast<double>(ranges.size());

    // Released here while the context still exists; it goes away when the function returns.
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyVao);
    for (auto& mesh : meshes)
        mesh.Release();
    targets.Release();
    meshShader.Release();
    depthShader.Release();
    backgroundShader.Release();
}

}  // namespace

BENCHMARK(EngineFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The product gives six runs at 1170 x 540; the two extra lines repeat no effects and all four at
// 2340 x 1080.
BENCHMARK(PostProcessedFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {kWidth}})
    ->Args({0, 2 * kWidth})
    ->Args({5, 2 * kWidth})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
