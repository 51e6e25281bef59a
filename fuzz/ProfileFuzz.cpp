// Any bytes as a save profile, beside a good backup: the load falls back or restores, the next
// save writes a profile that loads back to exactly the values saved. Never a crash, never a
// value lost.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/runtime/Engine.h"
#include "toolkit/Toolkit.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

constexpr const char* kBackup =
    R"({"format": 1, "profile": 1, "globals": {"LevelNumber": 3, "CharacterName": "Dog"}})";

struct Saves {
    Saves() : engine(engine::EngineOptions{QT_DEFAULT_ASSETS_DIR, true}) {
        if (!toolkit::Install(engine, {fuzz::ScratchFolder("fuzz-profile"), 1}))
            std::abort();
    }
    toolkit::SaveProfiles& Profiles() { return toolkit::SaveProfiles::Require(); }
    toolkit::GlobalVariables& Globals() { return toolkit::GlobalVariables::Require(); }

    void Write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void LoadNow() {
        Profiles().Load(1, std::function<void()>());
        engine.RunHeadlessFrame();
    }
    std::vector<std::optional<toolkit::GlobalValue>> Saved() {
        std::vector<std::optional<toolkit::GlobalValue>> values;
        for (const std::string& name : Globals().Names())
            if (Globals().Definition(name)->saved)
                values.push_back(Globals().Get(name));
        return values;
    }

    engine::Engine engine;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Saves* saves = new Saves();
    toolkit::SaveProfiles& profiles = saves->Profiles();
    saves->Write(profiles.ProfilePath(1), fuzz::Text(data, size));
    saves->Write(profiles.BackupPath(1), kBackup);
    saves->LoadNow();
    std::vector<std::optional<toolkit::GlobalValue>> before = saves->Saved();
    if (!profiles.Save())
        std::abort();  // the folder is ours and writable: a save must succeed
    saves->Globals().ResetAll();
    saves->LoadNow();
    if (saves->Saved() != before)
        std::abort();  // what was saved did not come back
    return 0;
}
