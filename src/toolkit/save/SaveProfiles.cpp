#include "toolkit/save/SaveProfiles.h"

#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "toolkit/variables/GlobalVariables.h"

namespace toolkit {
namespace {

namespace fs = std::filesystem;

// What one profile file turned out to hold.
struct ProfileRead {
    enum class State { Missing, Damaged, Sound };
    State state = State::Missing;
    std::string text;
    nlohmann::json globals = nlohmann::json::object();
    // Why a damaged file cannot be used, naming the file and the place.
    std::string problem;
};

ProfileRead ReadProfile(const std::string& path) {
    ProfileRead read;
    std::error_code error;
    if (!fs::exists(path, error))
        return read;
    read.state = ProfileRead::State::Damaged;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        read.problem = path + ": cannot open the file";
        return read;
    }
    std::stringstream text;
    text << in.rdbuf();
    read.text = text.str();
    nlohmann::json document;
    if (!engine::AssetDatabase::ParseJson(read.text, path, document, read.problem))
        return read;
    if (!document.is_object()) {
        read.problem =
            path + " /: expected a profile object, got " + engine::DescribeJson(document);
        return read;
    }
    auto format = document.find("format");
    if (format == document.end() || !format->is_number_integer() || format->get<int64_t>() < 1) {
        read.problem = path + " /format: expected a format number of 1 or more, got " +
                       (format == document.end() ? "nothing" : engine::DescribeJson(*format));
        return read;
    }
    if (auto globals = document.find("globals"); globals != document.end()) {
        if (!globals->is_object()) {
            read.problem = path + " /globals: expected an object of global values, got " +
                           engine::DescribeJson(*globals);
            return read;
        }
        read.globals = *globals;
    }
    read.state = ProfileRead::State::Sound;
    return read;
}

// A JSON pointer token: '~' and '/' are escaped as the pointer syntax requires.
std::string PointerToken(const std::string& key) {
    std::string token;
    for (char c : key) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

}  // namespace

SaveProfiles::SaveProfiles(GlobalVariables& globals, std::string dataDir)
    : globals_(globals), dataDir_(std::move(dataDir)) {}

SaveProfiles* SaveProfiles::Find() {
    if (!engine::Engine::Exists())
        return nullptr;
    return engine::Engine::Get().GetSubsystem<SaveProfiles>();
}

SaveProfiles& SaveProfiles::Require() {
    SaveProfiles* profiles = Find();
    assert(profiles && "the toolkit is not installed (toolkit::Install)");
    return *profiles;
}

std::string SaveProfiles::DefaultDataDirectory() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        return (fs::path(dataHome) / "quarterturn").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "quarterturn").string();
    return "quarterturn-data";
}

std::string SaveProfiles::ProfilePath(int32_t profile) const {
    return (fs::path(dataDir_) / ("profile-" + std::to_string(profile) + ".json")).string();
}

std::string SaveProfiles::BackupPath(int32_t profile) const {
    return ProfilePath(profile) + ".bak";
}

void SaveProfiles::Load(int32_t profile, engine::Callback<> onComplete) {
    currentProfile_ = profile;
    pending_.push_back({profile, engine::Time::FrameCount(), std::move(onComplete)});
}

void SaveProfiles::Load(int32_t profile, std::function<void()> onComplete) {
    engine::Callback<> callback;
    if (onComplete)
        callback.SetFunction(static_cast<void*>(nullptr), std::move(onComplete));
    Load(profile, std::move(callback));
}

void SaveProfiles::DispatchInput() {
    if (pending_.empty())
        return;
    const int64_t frame = engine::Time::FrameCount();
    std::vector<PendingLoad> due;
    std::vector<PendingLoad> later;
    for (PendingLoad& load : pending_)
        (load.askedInFrame < frame ? due : later).push_back(std::move(load));
    pending_ = std::move(later);
    // A callback may ask for another load; that one waits for the next frame.
    for (PendingLoad& load : due) {
        Restore(load.profile);
        load.onComplete.Invoke();
    }
}

void SaveProfiles::Restore(int32_t profile) {
    globals_.ResetSaved();
    const std::string path = ProfilePath(profile);
    const std::string backupPath = BackupPath(profile);
    ProfileRead main = ReadProfile(path);
    ProfileRead backup;
    const ProfileRead* used = &main;
    std::string report;
    if (main.state != ProfileRead::State::Sound) {
        backup = ReadProfile(backupPath);
        used = backup.state == ProfileRead::State::Sound ? &backup : nullptr;
        std::string why =
            main.state == ProfileRead::State::Missing ? path + ": missing" : main.problem;
        if (main.state == ProfileRead::State::Missing &&
            backup.state == ProfileRead::State::Missing) {
            return;  // a profile never saved: the defaults, silently
        }
        if (used) {
            report = why + "; using the backup " + backupPath;
        } else if (backup.state == ProfileRead::State::Missing) {
            report = why + "; no backup, using the defaults";
        } else {
            report =
                why + "; the backup is damaged too (" + backup.problem + "); using the defaults";
        }
    }
    if (used) {
        engine::AssetDatabase* assets =
            engine::Engine::Exists() ? &engine::Engine::Get().Assets() : nullptr;
        std::string skipped;
        for (const auto& [name, value] : used->globals.items()) {
            std::string problem;
            const GlobalDefinition* definition = globals_.Definition(name);
            if (!definition || !definition->saved) {
                problem = "no saved global variable of that name";
            } else if (std::optional<GlobalValue> restored =
                           GlobalValue::FromJson(definition->Kind(), value, assets, problem)) {
                globals_.Set(name, *restored);
                continue;
            }
            skipped += (skipped.empty() ? "" : ", ") + std::string("/globals/") +
                       PointerToken(name) + " (" + problem + ")";
        }
        if (!skipped.empty()) {
            const std::string& file = used == &main ? path : backupPath;
            report += (report.empty() ? "" : "; ") + file + ": skipped " + skipped;
        }
    }
    if (!report.empty())
        engine::Log::Error("SaveProfiles: " + report);
}

nlohmann::json SaveProfiles::Document() const {
    nlohmann::json saved = nlohmann::json::object();
    for (const std::string& name : globals_.Names()) {
        const GlobalDefinition* definition = globals_.Definition(name);
        if (definition && definition->saved)
            saved[name] = globals_.Get(name)->ToJson();
    }
    return {{"format", kFormat}, {"profile", currentProfile_}, {"globals", std::move(saved)}};
}

bool SaveProfiles::Save() {
    const int32_t profile = currentProfile_;
    auto failed = [profile](const std::string& why) {
        engine::Log::Error("SaveProfiles: could not save profile " + std::to_string(profile) +
                           ": " + why);
        return false;
    };
    std::error_code folderError;
    fs::create_directories(dataDir_, folderError);
    if (folderError)
        return failed(dataDir_ + ": cannot make the folder: " + folderError.message());

    const std::string path = ProfilePath(profile);
    std::string error;
    // Only a sound file becomes the backup, so a damaged one never replaces the last good copy.
    ProfileRead previous = ReadProfile(path);
    if (previous.state == ProfileRead::State::Sound &&
        !AtomicFile::Write(BackupPath(profile), previous.text, error, fault_))
        return failed(error);
    if (!AtomicFile::Write(path, Document().dump(2) + "\n", error, fault_))
        return failed(error);
    return true;
}

}  // namespace toolkit
