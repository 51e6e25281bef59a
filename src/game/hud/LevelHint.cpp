/*
 * Decides from a list of ids in one global text value whether a level's hint shows, and adds the
 * hint's id when the goal is reached. Start makes the decision once and listens to the level only
 * if the hint is showing; GoalReached then writes through MarkSeen.
 */
#include "game/hud/LevelHint.h"

#include <algorithm>
#include <string>

#include "engine/render/ScreenLabel.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/flow/LevelManager.h"
#include "toolkit/variables/GlobalVariables.h"

namespace game {
namespace {

std::string SeenList() {
    toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    std::optional<toolkit::GlobalValue> value =
        globals ? globals->Get(LevelHint::kHintsSeen) : std::nullopt;
    return value ? value->AsText().value_or("") : "";
}

}  // namespace

bool LevelHint::Seen(std::string_view hintId) {
    if (hintId.empty())
        return false;
    // The list's words are split by white space, as a stream splits them (without building one
    // and its locale at the first level).
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const std::string list = SeenList();
    const std::string_view words(list);
    // With the list "jump crouch" the words span 0 to 4 and 5 to 11; min turns the missing last
    // separator into the list's length. Whole words are compared, so "jump" does not match
    // "jump-high".
    for (size_t start = words.find_first_not_of(kSpace); start != std::string_view::npos;) {
        const size_t end = std::min(words.find_first_of(kSpace, start), words.size());
        if (words.substr(start, end - start) == hintId)
            return true;
        start = words.find_first_not_of(kSpace, end);
    }
    return false;
}

void LevelHint::MarkSeen(std::string_view hintId) {
    toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    // The Seen test keeps an id from being listed twice. An id must hold no white space, or it
    // would be stored as several words and not be found again.
    if (!globals || hintId.empty() || Seen(hintId))
        return;
    std::string list = SeenList();
    globals->Set(kHintsSeen, list.empty() ? std::string(hintId) : list + " " + std::string(hintId));
}

void LevelHint::Start() {
    if (engine::Object* manager = GetObject().GetWorld().Find("LevelManager"))
        level_ = manager->GetComponent<LevelManager>();
    // An empty id is never seen, so its hint shows each time.
    showing_ = !Seen(id);
    if (auto* label = GetObject().GetComponent<engine::ScreenLabel>())
        label->SetEnabled(showing_);
    if (showing_ && level_)
        level_->OnGoalReached.Attach(this, &LevelHint::GoalReached);
}

void LevelHint::OnDestroy() {
    if (level_)
        level_->OnGoalReached.DetachAll(this);
}

void LevelHint::GoalReached() {
    MarkSeen(id);
}

}  // namespace game
