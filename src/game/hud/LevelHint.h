#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ScreenLabel;
}

namespace game {

class LevelManager;

// A level's hint: what a new player cannot guess about the control the level brings in ("the
// crouch is a toggle"). It shows in one place and one look for every level, the interface's top
// band under the title (templates/ui/level_hud, the ScreenLabel on this object), from the first
// time the level is played until its goal is first reached; after that the profile remembers
// the hint's `id` ("HintsSeen", saved with the goal) and it stays away, in every level that
// carries it. A hint without an id always shows. Main thread only.
class LevelHint : public engine::Component {
public:
    // The saved global holding the ids of the hints seen, separated by spaces.
    static constexpr const char* kHintsSeen = "HintsSeen";

    // Names the hint for the profile; authored. Letters, digits and '-'.
    std::string id;

    // Whether the profile has seen the hint `hintId`.
    static bool Seen(std::string_view hintId);
    // Records `hintId` as seen (not saved yet: the next save keeps it).
    static void MarkSeen(std::string_view hintId);

    void Start() override;
    void OnDestroy() override;

private:
    void GoalReached();

    engine::Ref<LevelManager> level_;
    bool showing_ = false;
};

}  // namespace game
