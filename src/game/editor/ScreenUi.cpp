/*
 * Builds buttons and modal dialogs out of scene objects. Button is the base piece: it creates the
 * object, sets its look and binds a click that plays the sound before running the caller's
 * function. Dialog stacks a shade, a text panel and a row of such buttons on three rising sort
 * orders, and wraps each choice so that the dialog is destroyed before the choice runs.
 */
#include "game/editor/ScreenUi.h"

#include "engine/input/ScreenButtonInput.h"
#include "engine/render/ScreenButton.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

constexpr float kTwoLineFont = 38.0f;
constexpr size_t kDialogColumns = 46;

}  // namespace

// Breaks by turning the last space of a line that has grown too long into a newline, so the text
// keeps its length. With 5 columns "ab cd ef" becomes "ab cd\nef". Columns are counted in chars,
// and a word longer than a line stays whole.
std::string ScreenUi::Wrapped(const std::string& text, size_t columns) {
    std::string out;
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    for (char c : text) {
        out += c;
        if (c == '\n') {
            lineStart = out.size();
            // Spaces before the newline belong to a finished line; breaking at one of them later
            // would split the wrong line.
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ')
            lastSpace = out.size() - 1;
        if (out.size() - lineStart > columns && lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

engine::Object& ScreenUi::Button(engine::Component& owner, engine::Object& parent,
                                 const std::string& name, const std::string& text,
                                 engine::Anchor anchor, glm::vec2 offset, glm::vec2 size,
                                 std::function<void()> click, int sortOrder) {
    engine::Object& object =
        owner.GetObject().GetWorld().CreateObject(name, &parent.GetTransform());
    auto& look = object.AddComponent<engine::ScreenButton>();
    look.anchor = anchor;
    look.offset = offset;
    look.size = size;
    look.text = text;
    look.fontSize = text.find('\n') != std::string::npos ? kTwoLineFont : 0.0f;
    look.sortOrder = sortOrder;
    auto& input = object.AddComponent<engine::ScreenButtonInput>();
    // The function is captured by value, so it outlives the caller's argument. The sound comes
    // first because the click may destroy this very button, as a dialog's choices do.
    input.onClick.Bind(owner, name, [click](engine::Component&) {
        if (SoundManager* sounds = SoundManager::instance())
            sounds->playSE(SoundManager::SoundIndex::UIButton);
        if (click)
            click();
    });
    return object;
}

// With an empty list of choices nothing here closes the dialog, and the caller has to destroy the
// returned object.
engine::Object& ScreenUi::Dialog(engine::Component& owner, engine::Object& parent,
                                 const std::string& text, const std::vector<Choice>& choices) {
    engine::World& world = owner.GetObject().GetWorld();
    engine::Object& dialog = world.CreateObject("Dialog", &parent.GetTransform());
    // Over everything: taps outside the dialog go nowhere.
    auto& shade = dialog.AddComponent<engine::ScreenButton>();
    shade.anchor = engine::Anchor::Center;
    shade.size = {6000.0f, 6000.0f};
    shade.color = {0.05f, 0.07f, 0.12f, 0.55f};
    shade.cornerRadius = 0.0f;
    shade.interactable = false;
    shade.sortOrder = kDialogOrder;
    dialog.AddComponent<engine::ScreenButtonInput>();
    engine::Object& panel = world.CreateObject("Text", &dialog.GetTransform());
    auto& words = panel.AddComponent<engine::ScreenButton>();
    words.anchor = engine::Anchor::Center;
    words.offset = {0.0f, 90.0f};
    words.size = {1360.0f, 420.0f};
    words.text = Wrapped(text, kDialogColumns);
    words.fontSize = 46.0f;
    words.bold = false;
    words.cornerRadius = 0.08f;
    // Opaque, so that nothing under the dialog shows through its words.
    words.color.w = 1.0f;
    words.sortOrder = kDialogOrder + 1;
    const float width = 400.0f, step = 440.0f;
    // The clicks run long after this call, when the dialog may already be gone, so they hold a Ref
    // that is tested and not a plain reference.
    engine::Ref<engine::Object> closing(&dialog);
    for (size_t index = 0; index < choices.size(); ++index) {
        // Centres the row: two choices stand at -220 and 220, three at -440, 0 and 440, with gaps
        // of 40. An empty list skips the loop, so size() - 1 does not wrap.
        float x =
            (static_cast<float>(index) - static_cast<float>(choices.size() - 1) * 0.5f) * step;
        // Copied out because the caller's list need not live until the click.
        std::function<void()> run = choices[index].run;
        Button(
            owner, dialog, choices[index].id, choices[index].word, engine::Anchor::Center,
            {x, -230.0f}, {width, 150.0f},
            [closing, run] {
                // Closing comes before running, so a choice can open the next dialog without this
                // one being destroyed on top of it.
                if (engine::Object* open = closing.Get())
                    open->GetWorld().Destroy(*open);
                if (run)
                    run();
            },
            kDialogOrder + 2);
    }
    return dialog;
}

}  // namespace game
