/*
 * Turns raw pointer events into either edits on the session's level editor or movements of the
 * view. Each pointer is tracked by id from down to up, and a mode decides what its drags mean. The
 * first finger picks Edit or Pan by the editor's answer, a second one switches to a shared pan,
 * and Spent ignores the rest of a touch until the last finger lifts.
 */
#include "game/editor/EditorCanvas.h"

#include "engine/core/Time.h"
#include "engine/input/PointerEvent.h"
#include "engine/render/Screen.h"
#include "engine/scene/Object.h"
#include "game/editor/EditorSession.h"
#include "game/editor/EditorView.h"

namespace game {

void EditorCanvas::Awake() {
    rect = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
}

EditorView* EditorCanvas::View() const {
    return GetObject().GetComponent<EditorView>();
}

glm::vec2 EditorCanvas::FingersMiddle() const {
    glm::vec2 sum(0.0f);
    for (const auto& [id, finger] : fingers_)
        sum += finger.now;
    // With no fingers the zero sum is returned, which avoids dividing by zero.
    return fingers_.empty() ? sum : sum / static_cast<float>(fingers_.size());
}

void EditorCanvas::OnPointerDown(const engine::PointerEvent& event) {
    EditorSession* session = EditorSession::Find();
    EditorView* view = View();
    if (!session || !session->HasLevel() || !view)
        return;
    // Recorded only past the check above, so a pointer that went down without a level is unknown
    // to the drag and up handlers, which then ignore it.
    fingers_[event.pointerId] = {event.position, event.position, engine::Time::Now(), false};
    if (fingers_.size() >= 2) {
        // A second finger pans: whatever the first had begun is taken back.
        if (mode_ == Mode::Edit)
            session->Editor().AbortGesture();
        view->ShowCursor(std::nullopt);
        mode_ = Mode::TwoFingerPan;
        // Panning starts from the middle of the fingers, so the view does not jump: at x 100 and
        // 300 the start is 200.
        panFrom_ = FingersMiddle();
        return;
    }
    editingFinger_ = event.pointerId;
    GridPoint point = view->PointAt(event.position);
    if (session->Editor().PointerDown(point) == LevelEditor::Answer::Pan) {
        mode_ = Mode::Pan;
        panFrom_ = event.position;
        return;
    }
    mode_ = Mode::Edit;
    view->ShowCursor(Cell::At(point.play));
}

void EditorCanvas::OnPointerDrag(const engine::PointerEvent& event) {
    auto finger = fingers_.find(event.pointerId);
    EditorSession* session = EditorSession::Find();
    EditorView* view = View();
    if (finger == fingers_.end() || !session || !session->HasLevel() || !view)
        return;
    finger->second.now = event.position;
    const float still = kStillFraction * static_cast<float>(engine::Screen::Height());
    // Once set, strayed stays set, so a finger that wanders off and comes back no longer counts as
    // a long press. On a screen 1000 pixels high the limit is 20.
    if (glm::distance(finger->second.now, finger->second.down) > still)
        finger->second.strayed = true;
    switch (mode_) {
        case Mode::Edit:
            if (event.pointerId == editingFinger_) {
                GridPoint point = view->PointAt(event.position);
                session->Editor().PointerDrag(point);
                view->ShowCursor(Cell::At(point.play));
            }
            break;
        case Mode::Pan:
            view->PanBy(event.position - panFrom_);
            panFrom_ = event.position;
            break;
        // The shared middle moves by the average, so with two fingers down one of them moving 10
        // pixels pans by 5.
        case Mode::TwoFingerPan: {
            glm::vec2 middle = FingersMiddle();
            view->PanBy(middle - panFrom_);
            panFrom_ = middle;
            break;
        }
        default:
            break;
    }
}

void EditorCanvas::OnPointerUp(const engine::PointerEvent& event) {
    auto finger = fingers_.find(event.pointerId);
    if (finger == fingers_.end())
        return;
    // Erased before the mode is settled, so the checks below see just the fingers that remain.
    fingers_.erase(finger);
    EditorSession* session = EditorSession::Find();
    EditorView* view = View();
    if (mode_ == Mode::Edit && event.pointerId == editingFinger_ && session && view &&
        session->HasLevel())
        session->Editor().PointerUp(view->PointAt(event.position));
    if (view)
        view->ShowCursor(std::nullopt);
    if (fingers_.empty()) {
        mode_ = Mode::None;
        editingFinger_ = -1;
    } else if (mode_ == Mode::TwoFingerPan) {
        // The middle jumps to the remaining finger when another lifts; starting afresh from there
        // keeps the view still, and that finger goes on panning.
        panFrom_ = FingersMiddle();
    } else if (mode_ == Mode::Edit) {
        mode_ = Mode::Spent;
    }
}

// The long press is polled here because it depends on time passing, and a finger held still need
// not send drag events.
void EditorCanvas::Update() {
    if (mode_ != Mode::Edit || fingers_.size() != 1)
        return;
    auto finger = fingers_.find(editingFinger_);
    EditorSession* session = EditorSession::Find();
    EditorView* view = View();
    if (finger == fingers_.end() || finger->second.strayed || !session || !view ||
        engine::Time::Now() - finger->second.downTime < kLongPressSeconds)
        return;
    // Uses the place where the finger went down, not the small drift since.
    session->Editor().LongPress(view->PointAt(finger->second.down));
    view->ShowCursor(std::nullopt);
    // The finger's up belongs to the long press now.
    mode_ = Mode::Spent;
}

void EditorCanvas::OnDisable() {
    if (EditorSession* session = EditorSession::Find(); session && session->HasLevel())
        session->Editor().CancelGesture();
    fingers_.clear();
    mode_ = Mode::None;
    engine::ScreenButtonInput::OnDisable();
}

}  // namespace game
