/*
 * Shows the level being edited as a still picture and lays the editor's marks over it. Rebuild
 * stages the scene from EditorSession::PlayScene, puts its behaviour to sleep and draws the
 * overlay. LateUpdate compares the revisions and the selection last drawn with the current ones,
 * and rebuilds everything, or the overlay alone, when they differ. PlaceCamera works the camera
 * out anew from the level's start view, the session's pan and the space the buttons cover, and
 * MatchFog then adjusts the fog to the camera's distance. PointAt and ScreenOf translate between
 * the screen and the level through that same camera.
 */
#include "game/editor/EditorView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Project.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/ScreenLayout.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/HorizontalFOVFitter.h"
#include "game/editor/EditorScreen.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelLibrary.h"
#include "game/editor/PieceCatalogue.h"
#include "game/editor/Placement.h"
#include "game/editor/PlayView.h"

namespace game {
namespace {

// What of a level stays awake in the editor: what it looks like, never what it does.
const std::set<std::string, std::less<>> kLooks = {
    "MeshRenderer",      "TextMesh",  "ParticleSystem",      "DirectionalLight", "SceneLighting",
    "LevelLook",         "Camera",    "HorizontalFOVFitter", "CharacterModel",   "ModelPart",
    "CharacterAnimator", "LevelCubes"};

// Depths of the overlay, world z: just in front of the cubes' faces, and of the controls.
constexpr float kGridDepth = -0.52f;
// The more negative z is, the nearer to the viewer: the frame stands 0.04 in front of the grid so
// that the two do not share a plane where they cross.
constexpr float kFrameDepth = -0.56f;
constexpr float kFrontOverlayDepth = -1.05f;
constexpr float kPlayOverlayDepth = -0.6f;

// Disables components, not objects, and goes down through all the children. A new component type
// that a level needs for its looks has to be added to kLooks, or it stays off in the editor.
void SleepBehaviour(engine::Object& object) {
    for (const auto& component : object.Components())
        if (!kLooks.contains(component->TypeName()))
            component->SetEnabled(false);
    for (engine::Transform* child : object.GetTransform().Children())
        SleepBehaviour(child->GetObject());
}

// Counts the object itself as well: one with two childless children gives 3.
size_t CountObjects(engine::Object& object) {
    size_t count = 1;
    for (engine::Transform* child : object.GetTransform().Children())
        count += CountObjects(child->GetObject());
    return count;
}

float OverlayDepth(PieceKind kind) {
    return PieceCatalogue::Of(kind).layer == PieceLayer::Front ? kFrontOverlayDepth
                                                               : kPlayOverlayDepth;
}

}  // namespace

std::shared_ptr<engine::Material> EditorView::LoadMaterial(const char* name) const {
    return engine::Engine::Get().Assets().Load<engine::Material>(std::string("materials/editor/") +
                                                                 name);
}

// Uses Require, not Find, because the scene may start before any session exists. If the new level
// cannot be opened the error is logged and Rebuild returns without drawing.
void EditorView::Start() {
    // Opened with no level in hand (straight from the command line): a new level of the
    // player's own.
    EditorSession& session = EditorSession::Require();
    if (!session.HasLevel()) {
        LevelLibrary library = LevelLibrary::OfGame();
        if (engine::Status status =
                session.Open(EditorSession::LibraryTarget(library.FreeName("My level")));
            !status)
            engine::Log::Error(status.Message());
    }
    Rebuild();
}

engine::Camera* EditorView::LevelCamera() const {
    return engine::Camera::Main();
}

// The order matters: the preview brings the camera, the fitter sets that camera up, and
// PlaceCamera then reads its field of view to work out distances.
void EditorView::Rebuild() {
    EditorSession* session = EditorSession::Find();
    if (!session || !session->HasLevel())
        return;
    BuildPreview();
    // Recorded even when the level could not be staged, so LateUpdate does not try the same
    // revision again on every frame.
    builtRevision_ = session->Editor().Revision();
    builtFrame_ = engine::Time::FrameCount();
    fogScale_ = 1.0f;
    BuildOverlay();
    // The preview's camera is new: fitted and placed at once, so that the pointer's next move,
    // which may come before its fitter has run, falls where the picture shows it.
    if (engine::Camera* camera = LevelCamera())
        if (auto* fitter = camera->GetObject().GetComponent<HorizontalFOVFitter>())
            fitter->FitNow();
    PlaceCamera();
}

// Stages the new picture completely before the old one is destroyed, so there is something to fall
// back on when staging fails.
void EditorView::BuildPreview() {
    EditorSession& session = *EditorSession::Find();
    engine::Engine& engine = engine::Engine::Get();
    engine::World& world = GetObject().GetWorld();
    engine::SceneLoader loader(world, engine.Registry(), engine.Assets(), engine.GetProject());
    engine::StagedObjects staged;
    // A level that cannot be shown keeps the picture (and the camera) it had, and says why.
    if (engine::Status status =
            loader.Stage(session.PlayScene(), session.Target().name + ".json", staged);
        !status) {
        session.Editor().Say(status.Message(), true);
        return;
    }
    // A root may already be gone by other means, so each reference is tested before it is
    // destroyed.
    for (engine::Ref<engine::Object>& root : preview_)
        if (root)
            world.DestroyNow(*root);
    preview_.clear();
    previewObjects_ = 0;
    // Behaviour is switched off while the objects are still staged. Commit comes last, so they
    // enter the world already asleep and the level does not begin to play inside the editor.
    for (engine::Object* root : staged.Roots()) {
        SleepBehaviour(*root);
        previewObjects_ += CountObjects(*root);
        preview_.emplace_back(root);
    }
    staged.Commit();
}

// Throws the marks away and draws them anew instead of updating them, which keeps them in step
// with the document whatever changed. Rebuild calls it after each new preview, and LateUpdate when
// just the selection or the findings changed.
void EditorView::BuildOverlay() {
    EditorSession& session = *EditorSession::Find();
    engine::World& world = GetObject().GetWorld();
    if (overlay_)
        world.DestroyNow(*overlay_);
    engine::Object& overlay = world.CreateObject("EditorOverlay");
    overlay_ = &overlay;
    // The grid depends on the limits of Placement and not on the level, so it is made once, as a
    // root of its own outside the overlay that is destroyed above.
    if (!grid_) {
        engine::Object& grid = world.CreateObject("EditorGrid");
        grid_ = &grid;
        BuildGrid(grid);
    }
    const LevelEditor& editor = session.Editor();
    BuildPlayArea(overlay);
    BuildPaths(overlay, editor);
    BuildSelection(overlay, editor);
    BuildProblems(overlay, session);
    // Remembers what this overlay shows; LateUpdate compares against these two to decide whether
    // it is out of date.
    builtSelection_ = editor.Selected();
    builtCheck_ = session.CheckRevision();
}

// Draws a line as a thin stretched mesh, turned about z and centred between its ends. From (0, 0)
// to (3, 4) with thickness 0.1 the middle is (1.5, 2), the angle about 53 degrees and the length 5
// + 0.1.
engine::Object& EditorView::Bar(engine::Object& parent, glm::vec3 from, glm::vec3 to,
                                float thickness,
                                const std::shared_ptr<engine::Material>& material) {
    engine::Object& bar = GetObject().GetWorld().CreateObject("Bar", &parent.GetTransform());
    glm::vec3 along = to - from;
    // Measured in x and y alone: a bar whose ends differ in depth lies flat at their middle depth.
    // A link from -1.05 to -0.6 is drawn at -0.825.
    float length = glm::length(glm::vec2(along));
    bar.GetTransform().SetPosition((from + to) * 0.5f);
    bar.GetTransform().SetRotation(
        glm::angleAxis(std::atan2(along.y, along.x), glm::vec3(0.0f, 0.0f, 1.0f)));
    // The extra thickness lengthens each end by half of it, which fills the corners where the bars
    // of a Frame meet.
    bar.GetTransform().SetLocalScale({length + thickness, thickness, 0.01f});
    auto& renderer = bar.AddComponent<engine::MeshRenderer>();
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    renderer.SetSharedMaterial(material);
    return bar;
}

// The bars are centred on the rectangle's edges, so half the thickness falls inside it and half
// outside. Callers that must not cover a piece widen the rectangle by a margin first.
void EditorView::Frame(engine::Object& parent, glm::vec2 low, glm::vec2 high, float depth,
                       float thickness, const std::shared_ptr<engine::Material>& material) {
    glm::vec3 a(low.x, low.y, depth), b(high.x, low.y, depth), c(high.x, high.y, depth),
        d(low.x, high.y, depth);
    Bar(parent, a, b, thickness, material);
    Bar(parent, b, c, thickness, material);
    Bar(parent, c, d, thickness, material);
    Bar(parent, d, a, thickness, material);
}

void EditorView::BuildGrid(engine::Object& parent) {
    std::shared_ptr<engine::Material> grid = LoadMaterial("grid");
    const float minX = static_cast<float>(Placement::kMinX);
    const float maxX = static_cast<float>(Placement::kMaxX);
    const float minY = static_cast<float>(Placement::kMinY);
    const float maxY = static_cast<float>(Placement::kMaxY);
    // Both limits are included, so a span of n units gets n + 1 lines and the grid is closed on
    // every side.
    for (int x = Placement::kMinX; x <= Placement::kMaxX; ++x)
        Bar(parent, {static_cast<float>(x), minY, kGridDepth},
            {static_cast<float>(x), maxY, kGridDepth}, 0.025f, grid);
    for (int y = Placement::kMinY; y <= Placement::kMaxY; ++y)
        Bar(parent, {minX, static_cast<float>(y), kGridDepth},
            {maxX, static_cast<float>(y), kGridDepth}, 0.025f, grid);
}

void EditorView::BuildPlayArea(engine::Object& parent) {
    const LevelDocument& level = EditorSession::Find()->Editor().Document();
    // What every shape shows: the reference width (kept up to 21:9) by the 21:9 height.
    PlayView widest(level, PlayView::kWidestAspect);
    // The rectangle is measured on the plane z = 0, where PointAt also takes its play point.
    auto [low, high] = widest.SeenAt(0.0f);
    Frame(parent, low, high, kFrameDepth, 0.09f, LoadMaterial("frame"));
}

void EditorView::BuildPaths(engine::Object& parent, const LevelEditor& editor) {
    std::shared_ptr<engine::Material> path = LoadMaterial("path");
    std::shared_ptr<engine::Material> link = LoadMaterial("link");
    std::shared_ptr<engine::Material> handle = LoadMaterial("handle");
    for (const Piece& piece : editor.Document().Pieces()) {
        // A symbol whose link finds no piece in the document gets no line. The far end is raised
        // by 0.3 above the marker's position.
        if (piece.kind == PieceKind::Symbol)
            if (const Piece* marker = editor.Document().Find(piece.link))
                Bar(parent, glm::vec3(glm::vec2(piece.position), kFrontOverlayDepth),
                    glm::vec3(glm::vec2(marker->position) + glm::vec2(0.0f, 0.3f),
                              kPlayOverlayDepth),
                    0.05f, link);
        if (piece.kind != PieceKind::Platform)
            continue;
        glm::vec3 a = piece.PathEnd(0), b = piece.PathEnd(1);
        // Both ends are brought to the overlay's depth, whatever depth the piece gives them, so
        // the bar is drawn in front of the play layer.
        a.z = b.z = kPlayOverlayDepth;
        Bar(parent, a, b, 0.12f, path);
        if (piece.path != editor.Selected())
            continue;
        // Only the selected platform reaches this point, so handles show on one path at a time.
        // The extra -0.1 puts the knobs at -0.7, in front of the bar at -0.6.
        for (const glm::vec3& end : {a, b}) {
            engine::Object& knob =
                GetObject().GetWorld().CreateObject("Handle", &parent.GetTransform());
            knob.GetTransform().SetPosition(end + glm::vec3(0.0f, 0.0f, -0.1f));
            knob.GetTransform().SetLocalScale(glm::vec3(0.55f));
            auto& renderer = knob.AddComponent<engine::MeshRenderer>();
            renderer.mesh = engine::PrimitiveMesh::Sphere;
            renderer.castShadows = false;
            renderer.SetSharedMaterial(handle);
        }
    }
}

void EditorView::BuildSelection(engine::Object& parent, const LevelEditor& editor) {
    const Piece* piece = editor.SelectedPiece();
    if (!piece)
        return;
    // With a thickness of 0.1 around a margin of 0.08, the frame covers 0.03 to 0.13 outside the
    // footprint and leaves the piece itself visible.
    glm::vec2 margin(0.08f);
    Frame(parent, piece->FootprintMin() - margin, piece->FootprintMax() + margin,
          OverlayDepth(piece->kind), 0.1f, LoadMaterial("select"));
}

void EditorView::BuildProblems(engine::Object& parent, EditorSession& session) {
    std::shared_ptr<engine::Material> problem = LoadMaterial("problem");
    const LevelDocument& level = session.Editor().Document();
    for (const LevelProver::Problem& found : session.Problems()) {
        const Piece* piece = level.Find(found.path);
        // A finding whose path matches no piece in the document, such as one about a piece deleted
        // since the check, has nothing to ring; it still stands in the session's list of problems.
        if (!piece)
            continue;
        // Named after the piece it rings, so a run's state shows what was marked.
        engine::Object& mark = GetObject().GetWorld().CreateObject(
            "Problem " + Placement::NameOf(found.path), &parent.GetTransform());
        // Wider than the selection's frame and 0.05 nearer: at a thickness of 0.14 it covers 0.09
        // to 0.23 outside the footprint, so a piece that is both selected and at fault shows both
        // frames.
        glm::vec2 margin(0.16f);
        Frame(mark, piece->FootprintMin() - margin, piece->FootprintMax() + margin,
              OverlayDepth(piece->kind) - 0.05f, 0.14f, problem);
    }
}

// Starts from the level's start position on every call instead of moving the camera from where it
// stands, so calling it each frame does not add up. A changed pan, screen size or button width
// takes effect on the next call.
void EditorView::PlaceCamera() {
    EditorSession* session = EditorSession::Find();
    engine::Camera* camera = LevelCamera();
    if (!session || !session->HasLevel() || !camera)
        return;
    const LevelDocument& level = session->Editor().Document();
    glm::vec3 start = level.Camera().StartPosition(level.CharactersMean());
    glm::vec3 position(start.x + session->pan.x, start.y + session->pan.y, start.z * kPullBack);
    const float scale = engine::ScreenLayout::Current().Scale();
    const float tanHalf = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // Farther back still where the buttons leave less than the play area's width (the palette
    // takes more of a narrow screen): the whole play area between them, a margin each side.
    const float pixelWidth = static_cast<float>(std::max(camera->PixelWidth(), 1));
    // covered_ holds the widths taken at the left (x) and the right (y) in reference pixels, and
    // the scale turns them into real ones. With 1000 pixels, 200 covered on each side, margins of
    // 22 and a scale of 0.5, 1000 - 444 * 0.5 = 778 stay free.
    const float free =
        pixelWidth - (covered_.x + covered_.y + 2.0f * EditorScreen::kMargin) * scale;
    // With no free width the division below would have no meaningful answer, so the plain
    // pulled-back distance is kept.
    if (free > 0.0f && start.z != 0.0f) {
        auto [low, high] = PlayView(level, PlayView::kWidestAspect).SeenAt(0.0f);
        // At distance d the screen shows 2 * d * tanHalf * aspect units across, and the play area
        // must fit the free share of that. For an area 20 wide, 800 of 1000 pixels free, tanHalf
        // 0.5 and aspect 2, d is 12.5: the screen then shows 25 units and the free part 20.
        const float needed =
            (high.x - low.x) * pixelWidth / (free * 2.0f * tanHalf * camera->Aspect());
        // The camera is moved farther away by this, not nearer, and copysign keeps it on the side
        // of the level it started on.
        if (needed > std::fabs(position.z))
            position.z = std::copysign(needed, start.z);
    }
    // The middle of the screen the buttons leave free is where the level's start view goes.
    float distance = std::fabs(position.z);
    // Computed after the distance is final, since a pixel spans more of the level the farther back
    // the camera stands.
    float unitsPerPixel =
        2.0f * distance * tanHalf / static_cast<float>(std::max(camera->PixelHeight(), 1));
    // The free part's middle lies half the difference of the two covered widths from the screen's
    // middle. With 300 covered at the left, 100 at the right and a scale of 0.5 that is 50 pixels
    // to the right; moving the camera left by as much brings the level there.
    float shift = (covered_.x - covered_.y) * 0.5f * scale;
    position.x -= shift * unitsPerPixel;
    camera->GetTransform().SetPosition(position);
}

void EditorView::MatchFog() {
    // The level's look is applied as it starts, the frame after the picture is built.
    if (engine::Time::FrameCount() <= builtFrame_)
        return;
    EditorSession* session = EditorSession::Find();
    engine::Camera* camera = LevelCamera();
    auto* lighting = GetObject().GetWorld().FindFirst<engine::SceneLighting>();
    if (!session || !session->HasLevel() || !camera || !lighting)
        return;
    const LevelDocument& level = session->Editor().Document();
    const float playDistance = std::fabs(level.Camera().StartPosition(level.CharactersMean()).z);
    if (playDistance <= 0.0f)
        return;
    // A lighting object not met before still has its own fog values, so nothing has been applied
    // to it yet and the scale starts at 1.
    if (lighting != fogged_.Get()) {
        fogged_ = lighting;
        fogScale_ = 1.0f;
    }
    // The camera stands farther back than in play: the fog goes back as far, so the level looks
    // as it does in play.
    const float scale = std::fabs(camera->GetTransform().Position().z) / playDistance;
    // Skips changes too small to see, so that rounding does not pile up in the fog values from
    // frame to frame.
    if (std::fabs(scale - fogScale_) < 1e-4f)
        return;
    // The fog values already carry the last scale, so only the ratio is applied. A start of 10
    // scaled by 1.2 is 12; going on to 1.5 multiplies by 1.25 and gives 15, the same as 10 * 1.5.
    // Density is divided instead, because it works per unit of distance.
    const float change = scale / fogScale_;
    lighting->fogStart *= change;
    lighting->fogEnd *= change;
    lighting->fogDensity /= change;
    fogScale_ = scale;
}

void EditorView::PanBy(glm::vec2 pixels) {
    EditorSession* session = EditorSession::Find();
    engine::Camera* camera = LevelCamera();
    if (!session || !camera)
        return;
    // A drag moves the level under the finger: the plane's units per pixel at its distance.
    float distance = std::fabs(camera->GetTransform().Position().z);
    float unitsPerPixel = 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f) /
                          static_cast<float>(std::max(camera->PixelHeight(), 1));
    // The camera goes against the drag so that the level goes with it. At distance 20, tanHalf 0.5
    // and 1000 pixels of height a pixel is 0.02 units, so a drag of 100 pixels to the right takes
    // 2 from pan.x.
    session->pan -= pixels * unitsPerPixel;
    // Limits the offset itself, not the camera's final position, which also has the level's start
    // in it.
    session->pan = glm::clamp(
        session->pan,
        glm::vec2(static_cast<float>(Placement::kMinX), static_cast<float>(Placement::kMinY)),
        glm::vec2(static_cast<float>(Placement::kMaxX), static_cast<float>(Placement::kMaxY)));
    // Applied at once, so a PointAt later in the same frame already sees the moved camera.
    PlaceCamera();
}

// Gives one screen point on two planes, since in perspective the same pixel lies over different x
// and y at different depths. The caller takes the one that suits the layer it works on. Without a
// camera the point keeps its default values.
GridPoint EditorView::PointAt(glm::vec2 screen) const {
    GridPoint point;
    engine::Camera* camera = LevelCamera();
    if (!camera)
        return point;
    engine::Ray ray = camera->ScreenPointToRay(screen);
    auto onPlane = [&ray](float depth) {
        // A ray parallel to the plane does not meet it, and dividing by its z would blow up, so
        // the ray's origin serves as the answer.
        if (std::fabs(ray.direction.z) < 1e-6f)
            return glm::vec2(ray.origin);
        // From an origin at z = -20 with direction z = 0.8, the plane z = 0 is met at 20 / 0.8 =
        // 25 along the ray.
        return glm::vec2(ray.GetPoint((depth - ray.origin.z) / ray.direction.z));
    };
    point.play = onPlane(0.0f);
    point.front = onPlane(PieceCatalogue::Of(PieceKind::Arrow).depth);
    return point;
}

glm::vec2 EditorView::ScreenOf(const glm::vec3& world) const {
    engine::Camera* camera = LevelCamera();
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(0.0f);
}

// Looks for changes by comparing numbers, so whoever edits the level does not have to notify the
// view.
void EditorView::LateUpdate() {
    EditorSession* session = EditorSession::Find();
    if (!session || !session->HasLevel())
        return;
    const LevelEditor& editor = session->Editor();
    // A full rebuild draws the overlay as well, so the cheaper case is tried only when the level
    // itself is unchanged.
    if (editor.Revision() != builtRevision_)
        Rebuild();
    else if (editor.Selected() != builtSelection_ || session->CheckRevision() != builtCheck_)
        BuildOverlay();
    // The cursor's ghost is made anew each frame it is wanted; once cursor_ is empty, the old one
    // is removed here and nothing takes its place.
    if (cursorObject_)
        GetObject().GetWorld().DestroyNow(*cursorObject_);
    if (cursor_) {
        engine::Object& ghost = GetObject().GetWorld().CreateObject("EditorCursor");
        ghost.GetTransform().SetPosition(glm::vec3(cursor_->Middle(), kPlayOverlayDepth));
        ghost.GetTransform().SetLocalScale({1.0f, 1.0f, 0.01f});
        auto& renderer = ghost.AddComponent<engine::MeshRenderer>();
        renderer.castShadows = false;
        renderer.SetSharedMaterial(LoadMaterial("grid"));
        cursorObject_ = &ghost;
    }
    // Runs every frame because the screen and the covered widths can change without a new
    // revision. MatchFog must follow, as it reads the distance set here.
    PlaceCamera();
    MatchFog();
}

}  // namespace game
