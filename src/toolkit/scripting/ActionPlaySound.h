#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "toolkit/scripting/Action.h"
#include "toolkit/scripting/NumberProperty.h"

namespace toolkit {

// Plays a sound once, on top of whatever sounds. File fields: "clip" (an audio asset path such
// as "audio/ui_button") and "volume" (a number property, 0..1; default 1). A missing clip is
// reported once when the scene loads and then plays nothing; the list goes on at once.
class ActionPlaySound : public Action {
public:
    std::shared_ptr<engine::AudioClip> clip;
    NumberProperty volume = 1.0f;

    bool RunInstant(const ActionContext& context) override;
};

}  // namespace toolkit
