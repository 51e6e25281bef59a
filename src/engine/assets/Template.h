#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/TemplateRef.h"

namespace engine {

// A template: one object entry (with its components and children) in a JSON file under
// assets/templates/, instantiated by scene files and at run time. Loaded once and shared.
struct Template {
    // Path under assets/ without extension ("templates/box").
    std::string assetPath;
    // The file it came from, for error messages.
    std::string file;
    // The root object entry.
    nlohmann::json root;
};

}  // namespace engine
