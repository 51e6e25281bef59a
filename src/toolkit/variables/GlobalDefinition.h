#pragma once

#include <string>

#include "toolkit/variables/GlobalValue.h"

namespace toolkit {

// One global variable as assets/data/globals.json defines it: its name, its kind (which its
// default has), and whether save profiles keep it.
struct GlobalDefinition {
    std::string name;
    GlobalValue defaultValue = 0.0f;
    bool saved = false;

    GlobalKind Kind() const { return defaultValue.Kind(); }
};

}  // namespace toolkit
