#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Anchor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/editor/EditorSession.h"

namespace engine {
class Object;
class ScreenButton;
class ScreenLabel;
}  // namespace engine

namespace game {

// The editor's buttons and words, made in code under "EditorUI" when the editor scene starts,
// every one thumb-sized (kButtonSize reference pixels, never under the engine's 9 mm): the
// palette down the left edge ("EditorUI/Palette/<tool id>", the select tool first, then every
// piece of PieceCatalogue), the actions down the right edge ("EditorUI/Actions/back", "undo",
// "redo", "play", "save"), along the bottom the choices for the piece in hand or selected
// ("EditorUI/Context/left", "right", "up", "down", "delete", "kind", "link"), the editor's last
// word at the top ("EditorUI/Message"), and the dialogs: keeping a play-test's run as the
// solution ("EditorUI/Dialog/keep", "drop"), leaving with unsaved changes ("save", "leave",
// "stay"), and the proof's findings ("ok"). Input files name these paths. The back action
// closes a dialog, else leaves (asking first when there is something to save). On the editor
// scene's view object; main thread only.
class EditorScreen : public engine::Component {
public:
    static constexpr float kButtonSize = 140.0f;
    static constexpr float kButtonStep = 148.0f;
    // The palette's buttons are wider, for their words.
    static constexpr float kToolWidth = 176.0f;
    static constexpr float kToolFont = 34.0f;
    static constexpr float kMargin = 22.0f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether a dialog is open (tests).
    bool DialogOpen() const { return dialog_.Get() != nullptr; }

private:
    struct Button {
        engine::Ref<engine::ScreenButton> look;
        std::function<bool()> shown;
        std::function<bool()> lit;
        std::function<bool()> usable;
    };

    engine::Object& MakeButton(engine::Object& parent, const std::string& name,
                               const std::string& text, engine::Anchor anchor, glm::vec2 offset,
                               std::function<void()> click, int sortOrder = 0,
                               glm::vec2 size = glm::vec2(kButtonSize));
    void BuildPalette(engine::Object& root);
    void BuildActions(engine::Object& root);
    void BuildContext(engine::Object& root);
    void OpenDialog(const std::string& text,
                    const std::vector<std::pair<std::string, std::function<void()>>>& choices);
    void CloseDialog();
    void Back();
    void AskToLeave();
    void ShowFindings();
    void Refresh();
    // Places the palette and the actions for the screen as it is now: thumb-sized buttons grow
    // on dense screens, and the columns and steps grow with them.
    void Layout();

    engine::Ref<engine::Object> root_;
    engine::Ref<engine::Object> dialog_;
    engine::Ref<engine::ScreenLabel> message_;
    std::vector<Button> buttons_;
    std::vector<engine::Ref<engine::ScreenButton>> palette_;
    std::vector<engine::Ref<engine::ScreenButton>> actions_;
    EditorSession::CheckState shownCheck_ = EditorSession::CheckState::None;
    // From one button of the bottom row to the next, reference pixels (they grow as the
    // palette's do).
    float rowStep_ = kButtonStep;
    // How far the bottom row stands above the screen's bottom edge, reference pixels (upright
    // screens keep the palette under it).
    float contextLift_ = 0.0f;
};

}  // namespace game
