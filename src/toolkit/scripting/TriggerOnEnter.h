#pragma once

#include <string>

#include "toolkit/scripting/Trigger.h"

namespace toolkit {

// Runs its action list when a collider enters this object's trigger volume (a collider with
// isTrigger on this object), with the entering collider's object as the invoker. File fields,
// beside those of Trigger: "tag" (only colliders whose object has this tag count; empty: any).
class TriggerOnEnter : public Trigger {
public:
    std::string tag;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace toolkit
