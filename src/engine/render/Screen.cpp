/*
 * Passes the static screen calls on to the current renderer. With none running, an action that is
 * set is dropped, not kept for a later renderer, and losing focus does nothing.
 */
#include "engine/render/Screen.h"

#include "engine/core/EngineContext.h"
#include "engine/render/Renderer.h"

namespace engine {

int Screen::Width() {
    return Renderer::CurrentScreenSize().x;
}

int Screen::Height() {
    return Renderer::CurrentScreenSize().y;
}

float Screen::Dpi() {
    return Renderer::CurrentDpi();
}

void Screen::SetBackAction(std::function<void()> action) {
    if (Renderer* renderer = Renderer::Current())
        renderer->SetBackAction(std::move(action));
}

void Screen::Back() {
    if (Renderer* renderer = Renderer::Current()) {
        renderer->Back();
    } else if (EngineContext::Exists()) {
        // Without a renderer, back still asks a living engine to quit; with neither it does
        // nothing.
        EngineContext::Get().RequestQuit();
    }
}

void Screen::SetFocusLostAction(std::function<void()> action) {
    if (Renderer* renderer = Renderer::Current())
        renderer->SetFocusLostAction(std::move(action));
}

void Screen::FocusLost() {
    if (Renderer* renderer = Renderer::Current())
        renderer->FocusLost();
}

}  // namespace engine
