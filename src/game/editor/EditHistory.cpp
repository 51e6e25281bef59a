/*
 * Holds whole-document snapshots in a line, with one index for the shown document and one for the
 * saved one. Push cuts off the redo tail and appends; Undo and Redo move the index without
 * changing the snapshots.
 */
#include "game/editor/EditHistory.h"

namespace game {
namespace {

const std::string kNothing;

}  // namespace

void EditHistory::Reset(nlohmann::json document) {
    states_.assign(1, std::move(document));
    labels_.assign(1, std::string());
    current_ = 0;
    saved_ = 0;
}

void EditHistory::Push(std::string label, nlohmann::json after) {
    states_.resize(current_ + 1);
    labels_.resize(current_ + 1);
    // The saved document was in the tail just cut, so no index may match it again.
    if (saved_ > current_)
        saved_ = static_cast<size_t>(-1);
    states_.push_back(std::move(after));
    labels_.push_back(std::move(label));
    ++current_;
    if (states_.size() > kMostSteps + 1) {
        states_.erase(states_.begin());
        labels_.erase(labels_.begin());
        --current_;
        // Dropping the front shifts the indices down by one: saved 5 becomes 4, while saved 0 was
        // the dropped document and becomes the unreachable value.
        saved_ =
            saved_ == 0 || saved_ == static_cast<size_t>(-1) ? static_cast<size_t>(-1) : saved_ - 1;
    }
}

const nlohmann::json& EditHistory::Undo() {
    if (current_ > 0)
        --current_;
    return states_[current_];
}

const nlohmann::json& EditHistory::Redo() {
    if (current_ + 1 < states_.size())
        ++current_;
    return states_[current_];
}

const std::string& EditHistory::UndoLabel() const {
    return CanUndo() ? labels_[current_] : kNothing;
}

const std::string& EditHistory::RedoLabel() const {
    return CanRedo() ? labels_[current_ + 1] : kNothing;
}

}  // namespace game
