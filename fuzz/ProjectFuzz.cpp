// Any bytes as assets/project.json: refused with one message naming the file, or read into
// settings that are all in range. Never a crash.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/assets/Project.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Project project;
    std::string error = project.LoadText(fuzz::Text(data, size), "assets/project.json");
    if (!error.empty()) {
        if (error.rfind("assets/project.json", 0) != 0)
            std::abort();
        return 0;
    }
    glm::vec3 gravity = project.Gravity();
    glm::vec2 screen = project.ReferenceScreen();
    for (float value : {gravity.x, gravity.y, gravity.z, screen.x, screen.y})
        if (!std::isfinite(value))
            std::abort();
    return 0;
}
