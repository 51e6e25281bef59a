#include "engine/core/SaveStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void SaveStorage::Persist() {
#ifdef __EMSCRIPTEN__
    // The page owns the mirror (web/platform.js); a page without one keeps the files in memory.
    EM_ASM({
        if (Module.persistData)
            Module.persistData();
    });
#endif
}

}  // namespace engine
