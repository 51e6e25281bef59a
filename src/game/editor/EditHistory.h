#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Undo and redo for a level being edited: every edit is one step from the document before it to
// the document after it, named for what it did ("Cubes", "Move Box2"). Undoing walks back one
// step, redoing forward again; a new edit after some undos drops the steps that were undone.
// Keeps at most kMostSteps steps (the oldest go first). Whole documents are kept, so undo is
// exact whatever the edit did.
class EditHistory {
public:
    static constexpr size_t kMostSteps = 200;

    // Starts over at `document`, with nothing to undo.
    void Reset(nlohmann::json document);
    // Records that an edit named `label` turned the current document into `after`.
    void Push(std::string label, nlohmann::json after);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < states_.size(); }
    // Steps back or forward; returns the document to show now. Call only when Can...().
    const nlohmann::json& Undo();
    const nlohmann::json& Redo();
    // What Undo / Redo would take back or do again.
    const std::string& UndoLabel() const;
    const std::string& RedoLabel() const;

    const nlohmann::json& Current() const { return states_[current_]; }
    // Steps since Reset or since MarkSaved, counting undos as steps back: 0 means the document
    // is the one last saved.
    bool AtSaved() const { return current_ == saved_; }
    void MarkSaved() { saved_ = current_; }
    size_t Size() const { return states_.size(); }

private:
    // states_[i] is the document after labels_[i]; labels_[0] is unused.
    std::vector<nlohmann::json> states_{nlohmann::json()};
    std::vector<std::string> labels_{std::string()};
    size_t current_ = 0;
    // The index of the saved document, or past the end when it has been dropped.
    size_t saved_ = 0;
};

}  // namespace game
