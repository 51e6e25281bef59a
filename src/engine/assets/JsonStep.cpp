/*
 * Builds a JSON pointer by recursing to the root first, then appending each key or index on the
 * way back.
 */
#include "engine/assets/JsonStep.h"

#include <string>

namespace engine {

nlohmann::json::json_pointer JsonStep::Pointer(const JsonStep* step) {
    if (!step)
        return nlohmann::json::json_pointer();
    nlohmann::json::json_pointer parent = Pointer(step->parent);
    return step->key.empty() ? parent / step->index : parent / std::string(step->key);
}

}  // namespace engine
