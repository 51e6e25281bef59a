/*
 * Draws a house advert over the running game and reports back to whoever asked for it. Present
 * builds a small tree of objects: a root with the full-screen panel and the HouseAdOverlay, and
 * children for the two texts and the close button. Both buttons are bound to that one overlay,
 * which holds the caller's callbacks. Closing, by the button or through CloseShown, runs the
 * closed callback and then destroys the root.
 */
#include "app/HouseAdScreen.h"

#include "engine/input/ScreenButtonInput.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace app {
namespace {

// Above every control of the game, so the advert gets the taps first.
constexpr int kAdSortOrder = 10000;

engine::ScreenButton& AddPanel(engine::Object& object, engine::Anchor anchor, glm::vec2 offset,
                               glm::vec2 size, glm::vec4 color, std::string text, int sortOrder) {
    auto& button = object.AddComponent<engine::ScreenButton>();
    button.anchor = anchor;
    button.offset = offset;
    button.size = size;
    button.color = color;
    button.text = std::move(text);
    button.sortOrder = sortOrder;
    return button;
}

template <class Call>
void BindClick(engine::Object& object, HouseAdOverlay& overlay, const char* name, Call call) {
    auto& input = object.AddComponent<engine::ScreenButtonInput>();
    // The event hands its target back as a plain Component. The cast holds because the target
    // bound here is the overlay itself.
    input.onClick.Bind(overlay, name, [call](engine::Component& target) {
        call(static_cast<HouseAdOverlay&>(target));
    });
}

}  // namespace

// The callback runs while the overlay still exists and is then dropped, so a later Close on the
// same overlay does not report a second time.
void HouseAdOverlay::Close() {
    if (onClosed)
        onClosed();
    onClosed = nullptr;
    GetObject().GetWorld().Destroy(GetObject());
}

// A tap leaves the panel up and keeps the callback, so further taps report again.
void HouseAdOverlay::Click() {
    if (onClicked)
        onClicked();
}

bool HouseAdScreen::CloseShown() {
    if (!engine::Engine::Exists())
        return false;
    for (HouseAdOverlay* overlay : engine::Engine::Get().GetWorld().FindAll<HouseAdOverlay>()) {
        // An overlay already closed can still be found until its destruction is carried out.
        // Skipping it keeps one advert from counting as closed twice.
        if (overlay->GetObject().IsDestroying())
            continue;
        overlay->Close();
        return true;
    }
    return false;
}

void HouseAdScreen::Present(const sdk::ads::HouseAd& ad, std::function<void()> onClosed,
                            std::function<void()> onClicked) {
    // With no engine there is nowhere to show the advert, so it is reported closed at once and the
    // caller is not left waiting for a button.
    if (!engine::Engine::Exists()) {
        if (onClosed)
            onClosed();
        return;
    }
    engine::World& world = engine::Engine::Get().GetWorld();
    engine::Object& root = world.CreateObject("HouseAd");
    // Keeps the root, and with it the overlay holding both callbacks, through a scene change.
    world.KeepAcrossLoads(root);
    auto& overlay = root.AddComponent<HouseAdOverlay>();
    overlay.onClosed = std::move(onClosed);
    overlay.onClicked = std::move(onClicked);

    // Larger than any screen shape, so nothing of the game shows around it.
    AddPanel(root, engine::Anchor::Center, {0, 0}, {6000, 3000}, {0.12f, 0.16f, 0.26f, 0.97f}, "",
             kAdSortOrder);
    // The click is bound on the root's own panel, so a tap anywhere outside the close button
    // counts as a tap on the advert.
    BindClick(root, overlay, "Click", [](HouseAdOverlay& target) { target.Click(); });

    engine::Object& headline = world.CreateObject("Headline", &root.GetTransform());
    auto& title = headline.AddComponent<engine::ScreenLabel>();
    title.text = ad.headline;
    title.anchor = engine::Anchor::Center;
    title.offset = {0, 90};
    title.fontSize = 110;
    title.sortOrder = kAdSortOrder + 1;
    engine::Object& bodyLine = world.CreateObject("Body", &root.GetTransform());
    auto& body = bodyLine.AddComponent<engine::ScreenLabel>();
    body.text = ad.body;
    body.anchor = engine::Anchor::Center;
    body.offset = {0, -60};
    body.fontSize = 60;
    body.bold = false;
    body.sortOrder = kAdSortOrder + 1;

    engine::Object& close = world.CreateObject("Close", &root.GetTransform());
    // Sort orders run 10000 for the panel, 10001 for the texts and 10002 here. The close button
    // has to rank above the panel, which covers it and would otherwise take its taps.
    AddPanel(close, engine::Anchor::TopRight, {48, 48}, {170, 170}, {0.98f, 0.97f, 0.94f, 0.96f},
             ad.closeLabel.empty() ? "X" : ad.closeLabel, kAdSortOrder + 2);
    BindClick(close, overlay, "Close", [](HouseAdOverlay& target) { target.Close(); });
}

}  // namespace app
