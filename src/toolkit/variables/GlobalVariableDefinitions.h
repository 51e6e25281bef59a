#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/DataAsset.h"
#include "toolkit/variables/GlobalDefinition.h"

namespace engine {
class FieldReader;
}

namespace toolkit {

// The data asset that lists the game's global variables (assets/data/globals.json):
//   {"type": "GlobalVariableDefinitions", "variables": [
//       {"name": "LevelNumber", "kind": "number", "saved": true, "value": 0}, ...]}
// "kind" is number, text, bool, object or vector; "value" is the default in that kind's file form
// (an object reference's default is a template path or null); "saved" defaults to false.
class GlobalVariableDefinitions : public engine::DataAsset {
public:
    // In file order; names are unique.
    std::vector<GlobalDefinition> variables;

    // Field converter of "variables"; reports bad entries through `reader` with their place.
    static bool ReadVariables(GlobalVariableDefinitions& asset, const nlohmann::json& value,
                              engine::FieldReader& reader);
    static nlohmann::json WriteVariables(const GlobalVariableDefinitions& asset);
};

}  // namespace toolkit
