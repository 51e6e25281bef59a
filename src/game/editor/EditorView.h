#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/editor/LevelEditor.h"

namespace engine {
class Camera;
class Material;
class Object;
class SceneLighting;
}  // namespace engine

namespace game {

class EditorSession;

// The editor's picture of the level: the level itself, built from the session's document with
// only its looks awake (renderers, text, lights, the look preset, the characters' models; no
// physics, no behaviour), seen by the level's own main camera with its own field-of-view fitting
// from where it stands at the level's start, drawn back a little (kPullBack) and moved by the
// author's panning; over it the grid of cells, the play area every screen shape shows (the
// reference width by the 21:9 height), the selection, platform paths with their end handles,
// the link from a symbol to its marker and the objects the last proof found fault with. Rebuilt
// whenever the document changes. On the editor scene's view object; main thread only.
class EditorView : public engine::Component {
public:
    // How much farther back than in play the camera stands, so the palettes leave the level
    // in view.
    static constexpr float kPullBack = 1.35f;

    // Where a screen point (pixels from the bottom left) falls on the level.
    GridPoint PointAt(glm::vec2 screen) const;
    // Where a world point appears on the screen, pixels from the bottom left.
    glm::vec2 ScreenOf(const glm::vec3& world) const;
    // Moves the view by a drag of `pixels` on the screen.
    void PanBy(glm::vec2 pixels);
    // How much of the screen's left and right the editor's buttons cover, reference pixels;
    // the level is framed in the middle of what is left.
    void SetCoveredSides(float left, float right) { covered_ = {left, right}; }
    // How many objects the last rebuild made (tests, benchmarks).
    size_t PreviewObjects() const { return previewObjects_; }
    // The cell the pointer is over while a gesture runs, shown as a ghost; none hides it.
    void ShowCursor(std::optional<Cell> cell) { cursor_ = cell; }

    void Start() override;
    void LateUpdate() override;

private:
    void Rebuild();
    void BuildPreview();
    void BuildOverlay();
    void BuildGrid(engine::Object& parent);
    void BuildPlayArea(engine::Object& parent);
    void BuildSelection(engine::Object& parent, const LevelEditor& editor);
    void BuildPaths(engine::Object& parent, const LevelEditor& editor);
    void BuildProblems(engine::Object& parent, EditorSession& session);
    void Frame(engine::Object& parent, glm::vec2 low, glm::vec2 high, float depth, float thickness,
               const std::shared_ptr<engine::Material>& material);
    engine::Object& Bar(engine::Object& parent, glm::vec3 from, glm::vec3 to, float thickness,
                        const std::shared_ptr<engine::Material>& material);
    void PlaceCamera();
    // Pushes the level's fog back as far as the camera stands back from where play has it.
    void MatchFog();
    engine::Camera* LevelCamera() const;
    std::shared_ptr<engine::Material> LoadMaterial(const char* name) const;

    std::vector<engine::Ref<engine::Object>> preview_;
    engine::Ref<engine::Object> overlay_;
    engine::Ref<engine::Object> grid_;
    engine::Ref<engine::Object> cursorObject_;
    uint64_t builtRevision_ = static_cast<uint64_t>(-1);
    std::string builtSelection_;
    uint64_t builtCheck_ = static_cast<uint64_t>(-1);
    int64_t builtFrame_ = -1;
    // How far the fog of `fogged_` has been pushed back, as a factor of its own distances.
    float fogScale_ = 1.0f;
    engine::Ref<engine::SceneLighting> fogged_;
    size_t previewObjects_ = 0;
    std::optional<Cell> cursor_;
    glm::vec2 covered_{0.0f};
};

}  // namespace game
