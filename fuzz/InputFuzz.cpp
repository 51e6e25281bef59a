// Any bytes as a headless run's input file: refused with one message naming the file and the
// place, or read into events that are all well formed. Never a crash.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::InputScript script;
    engine::Status status =
        engine::InputScript::LoadText(fuzz::Text(data, size), "in.json", script);
    if (!status) {
        if (status.Message().rfind("in.json", 0) != 0)
            std::abort();  // every message names the file first
        return 0;
    }
    double last = 0.0;
    for (const engine::InputScript::Event& event : script.Events()) {
        if (!std::isfinite(event.time) || event.time < last || event.pointerId < 0)
            std::abort();
        if (event.screen && !(event.screen->x >= 0.0f && event.screen->x <= 1.0f &&
                              event.screen->y >= 0.0f && event.screen->y <= 1.0f))
            std::abort();
        last = event.time;
    }
    return 0;
}
