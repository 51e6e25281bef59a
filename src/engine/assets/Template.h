#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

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

// A field value that names a template; empty when unset.
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace engine
