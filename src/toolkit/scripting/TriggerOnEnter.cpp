/*
 * Filters entering colliders by the tag of their object, then leaves the remaining checks to Fire.
 */
#include "toolkit/scripting/TriggerOnEnter.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace toolkit {

void TriggerOnEnter::OnTriggerEnter(engine::Collider& other) {
    engine::Object& entering = other.GetObject();
    if (!tag.empty() && !entering.CompareTag(tag))
        return;
    Fire(&entering);
}

}  // namespace toolkit
