/*
 * Makes the parts of a code-built menu as child objects anchored at the screen's centre. The Add
 * functions create their object through Child and set up a button or label on it; apart from
 * AddDim they return that component for further changes. They apply the sort order as given, so
 * the caller must layer dim, card and contents itself.
 */
#include "game/hud/ScreenKit.h"

#include <utility>

#include "engine/input/ScreenButtonInput.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game {
namespace {

// Larger than any screen shape.
constexpr glm::vec2 kWholeScreen{8000.0f, 8000.0f};

}  // namespace

engine::Object& ScreenKit::Child(engine::Object& parent, const std::string& name) {
    // Parenting through the transform ties the new object to its parent.
    return parent.GetWorld().CreateObject(name, &parent.GetTransform());
}

void ScreenKit::AddDim(engine::Object& parent, int sortOrder) {
    engine::Object& dim = Child(parent, "Dim");
    // A ScreenButton without text serves here as a plain coloured rectangle. Centred and 8000
    // wide, it reaches 4000 reference pixels each way.
    auto& cover = dim.AddComponent<engine::ScreenButton>();
    cover.anchor = engine::Anchor::Center;
    cover.offset = {0.0f, 0.0f};
    cover.size = kWholeScreen;
    cover.cornerRadius = 0.0f;
    cover.color = {0.05f, 0.07f, 0.12f, 0.62f};
    cover.sortOrder = sortOrder;
    // Taps on the dim go nowhere: the game behind it waits.
    dim.AddComponent<engine::ScreenButtonInput>();
}

engine::ScreenButton& ScreenKit::AddCard(engine::Object& parent, glm::vec2 center, glm::vec2 size,
                                         int sortOrder) {
    // The card gets no ScreenButtonInput, so it has no tap handler of its own.
    auto& card = Child(parent, "Card").AddComponent<engine::ScreenButton>();
    card.anchor = engine::Anchor::Center;
    card.offset = center;
    card.size = size;
    card.cornerRadius = 0.08f;
    card.color = kCard;
    card.sortOrder = sortOrder;
    return card;
}

engine::ScreenButton& ScreenKit::AddButton(engine::Object& parent, const std::string& name,
                                           const std::string& text, glm::vec2 center,
                                           glm::vec2 size, int sortOrder,
                                           engine::Component& receiver,
                                           std::function<void()> onClick) {
    engine::Object& object = Child(parent, name);
    auto& button = object.AddComponent<engine::ScreenButton>();
    button.anchor = engine::Anchor::Center;
    button.offset = center;
    button.size = size;
    button.text = text;
    button.fontSize = 52.0f;
    button.cornerRadius = 0.35f;
    button.color = {0.9f, 0.93f, 0.97f, 1.0f};
    button.textColor = kInk;
    button.sortOrder = sortOrder;
    auto& input = object.AddComponent<engine::ScreenButtonInput>();
    // The name serves both the object and the bound call. The receiver passed to the lambda is
    // ignored, so onClick must capture what it needs, as the pause menu does with a Ref. It must
    // hold a function, since calling an empty std::function throws.
    input.onClick.Bind(receiver, name,
                       [onClick = std::move(onClick)](engine::Component&) { onClick(); });
    return button;
}

engine::ScreenLabel& ScreenKit::AddText(engine::Object& parent, const std::string& name,
                                        const std::string& text, glm::vec2 center, float fontSize,
                                        int sortOrder, float maxWidth) {
    auto& label = Child(parent, name).AddComponent<engine::ScreenLabel>();
    label.text = text;
    label.anchor = engine::Anchor::Center;
    label.offset = center;
    label.fontSize = fontSize;
    label.color = kInk;
    // The ink is dark and the card light, so the text stands out without a shadow.
    label.shadow = false;
    label.sortOrder = sortOrder;
    label.maxWidth = maxWidth;
    return label;
}

}  // namespace game
