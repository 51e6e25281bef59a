#include "game/hud/LevelHint.h"

#include <sstream>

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
    std::istringstream words(SeenList());
    for (std::string word; words >> word;)
        if (word == hintId)
            return true;
    return false;
}

void LevelHint::MarkSeen(std::string_view hintId) {
    toolkit::GlobalVariables* globals = toolkit::GlobalVariables::Find();
    if (!globals || hintId.empty() || Seen(hintId))
        return;
    std::string list = SeenList();
    globals->Set(kHintsSeen, list.empty() ? std::string(hintId) : list + " " + std::string(hintId));
}

void LevelHint::Start() {
    if (engine::Object* manager = GetObject().GetWorld().Find("LevelManager"))
        level_ = manager->GetComponent<LevelManager>();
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
