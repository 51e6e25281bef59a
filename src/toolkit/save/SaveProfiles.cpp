#include "toolkit/save/SaveProfiles.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/JsonFile.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/SaveStorage.h"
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
    // The whole document of a sound file, so that a save can keep what this game does not know.
    nlohmann::json document = nlohmann::json::object();
    // Why a damaged file cannot be used, naming the file and the place.
    std::string problem;

    const nlohmann::json& Globals() const {
        static const nlohmann::json kNone = nlohmann::json::object();
        auto globals = document.find("globals");
        return globals == document.end() ? kNone : *globals;
    }
};

ProfileRead ReadProfile(const std::string& path) {
    ProfileRead read;
    std::string text;
    switch (engine::RegularFile::Read(path, text, read.problem)) {
        case engine::RegularFile::Outcome::Missing:
            read.problem.clear();
            return read;
        case engine::RegularFile::Outcome::Refused:
            read.state = ProfileRead::State::Damaged;
            return read;
        case engine::RegularFile::Outcome::Read:
            break;
    }
    read.state = ProfileRead::State::Damaged;
    nlohmann::json document;
    if (!engine::JsonFile::Parse(text, path, document, read.problem))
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
    if (auto globals = document.find("globals");
        globals != document.end() && !globals->is_object()) {
        read.problem = path + " /globals: expected an object of global values, got " +
                       engine::DescribeJson(*globals);
        return read;
    }
    read.text = std::move(text);
    read.document = std::move(document);
    read.state = ProfileRead::State::Sound;
    return read;
}

// A JSON pointer token: '~' and '/' are escaped as the pointer syntax requires.
std::string PointerToken(const std::string& key) {
    // Going character by character keeps the added '~' from being escaped again: "a/b~c" becomes
    // "a~1b~0c".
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

// Which file a load uses: the profile when it is sound, else its backup, else none.
struct ProfileChoice {
    ProfileRead main;
    ProfileRead backup;
    enum class Source { Defaults, Main, Backup };
    Source source = Source::Defaults;
    std::string usedFile;
    // What went wrong on the way, for the one error line of a load; empty when nothing did.
    std::string report;

    // The sound read that is used, or null for the defaults.
    const ProfileRead* Used() const {
        return source == Source::Main ? &main : source == Source::Backup ? &backup : nullptr;
    }
};

ProfileChoice ChooseProfile(const std::string& path, const std::string& backupPath) {
    ProfileChoice choice;
    choice.main = ReadProfile(path);
    if (choice.main.state == ProfileRead::State::Sound) {
        choice.source = ProfileChoice::Source::Main;
        choice.usedFile = path;
        return choice;
    }
    choice.backup = ReadProfile(backupPath);
    const bool mainMissing = choice.main.state == ProfileRead::State::Missing;
    const bool backupMissing = choice.backup.state == ProfileRead::State::Missing;
    if (mainMissing && backupMissing)
        return choice;  // a profile never saved: the defaults, silently
    std::string why = mainMissing ? path + ": missing" : choice.main.problem;
    if (choice.backup.state == ProfileRead::State::Sound) {
        choice.source = ProfileChoice::Source::Backup;
        choice.usedFile = backupPath;
        choice.report = why + "; using the backup " + backupPath;
    } else if (backupMissing) {
        choice.report = why + "; no backup, using the defaults";
    } else {
        choice.report =
            why + "; the backup is damaged too (" + choice.backup.problem + "); using the defaults";
    }
    return choice;
}

// Sets the saved globals that `read` holds. Returns "FILE: skipped ..." for values of the wrong
// kind (empty when none); values of names that are not saved globals are left for the next save
// to keep, with one info line.
std::string RestoreGlobals(GlobalVariables& globals, const ProfileRead& read,
                           const std::string& file, engine::AssetDatabase* assets) {
    std::string skipped;
    std::string kept;
    for (const auto& [name, value] : read.Globals().items()) {
        std::string place = "/globals/" + PointerToken(name);
        const GlobalDefinition* definition = globals.Definition(name);
        if (!definition || !definition->saved) {
            kept += (kept.empty() ? "" : ", ") + place;
            continue;
        }
        std::string problem;
        if (std::optional<GlobalValue> restored =
                GlobalValue::FromJson(definition->Kind(), value, assets, problem)) {
            globals.Set(name, *restored);
            continue;
        }
        skipped += (skipped.empty() ? "" : ", ") + place + " (" + problem + ")";
    }
    if (!kept.empty())
        engine::Log::Info("SaveProfiles: " + file + ": kept " + kept +
                          " as they are (no saved global variable of that name)");
    return skipped.empty() ? std::string() : file + ": skipped " + skipped;
}

// Whether a profile's `value` reads as the kind of `definition`.
bool Readable(const GlobalDefinition& definition, const nlohmann::json& value,
              engine::AssetDatabase* assets) {
    std::string problem;
    return GlobalValue::FromJson(definition.Kind(), value, assets, problem).has_value();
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
    QT_ASSERT(profiles, "the toolkit is not installed (toolkit::Install)");
    return *profiles;
}

// An empty variable counts as unset. With XDG_DATA_HOME at /data the result is /data/quarterturn;
// with neither variable set, the folder is relative to the working directory.
std::string SaveProfiles::DefaultDataDirectory() {
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
        return (fs::path(dataHome) / "quarterturn").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "quarterturn").string();
    return "quarterturn-data";
}

// Profile 2 is "profile-2.json", and its backup "profile-2.json.bak".
std::string SaveProfiles::ProfilePath(int32_t profile) const {
    return (fs::path(dataDir_) / ("profile-" + std::to_string(profile) + ".json")).string();
}

std::string SaveProfiles::BackupPath(int32_t profile) const {
    return ProfilePath(profile) + ".bak";
}

void SaveProfiles::Load(int32_t profile, engine::Callback<> onComplete) {
    currentProfile_ = profile;
    // The frame number is what holds the request back: asked in frame 10, it is carried out in
    // frame 11 at the earliest, so the callback never runs inside Load.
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
    // Splitting keeps the order of asking. When several loads are due, each is restored in turn
    // and the last one's values remain.
    for (PendingLoad& load : pending_)
        (load.askedInFrame < frame ? due : later).push_back(std::move(load));
    // Has to be settled before the callbacks run: a Load from a callback appends to pending_, and
    // assigning afterwards would lose it.
    pending_ = std::move(later);
    // A callback may ask for another load; that one waits for the next frame.
    for (PendingLoad& load : due) {
        Restore(load.profile);
        load.onComplete.Invoke();
    }
}

void SaveProfiles::Restore(int32_t profile) {
    globals_.ResetSaved();
    ProfileChoice choice = ChooseProfile(ProfilePath(profile), BackupPath(profile));
    std::string report = choice.report;
    if (const ProfileRead* used = choice.Used()) {
        engine::AssetDatabase* assets =
            engine::Engine::Exists() ? &engine::Engine::Get().Assets() : nullptr;
        std::string skipped = RestoreGlobals(globals_, *used, choice.usedFile, assets);
        if (!skipped.empty())
            report += (report.empty() ? "" : "; ") + skipped;
    }
    if (!report.empty())
        engine::Log::Error("SaveProfiles: " + report);
}

nlohmann::json SaveProfiles::Document(const nlohmann::json& kept) const {
    // Whatever the profile held that this game does not know stays as it was: a value of a
    // newer version, or of a variable the definitions no longer name. So does a value the load
    // skipped as the wrong kind, for as long as the game has nothing of its own for it (the
    // default it fell back to): a hand-edited or damaged entry is never overwritten by a
    // default, only by progress.
    nlohmann::json document = kept.is_object() ? kept : nlohmann::json::object();
    nlohmann::json& saved = document["globals"];
    if (!saved.is_object())
        saved = nlohmann::json::object();
    engine::AssetDatabase* assets =
        engine::Engine::Exists() ? &engine::Engine::Get().Assets() : nullptr;
    for (const std::string& name : globals_.Names()) {
        const GlobalDefinition* definition = globals_.Definition(name);
        if (!definition || !definition->saved)
            continue;
        const GlobalValue value = *globals_.Get(name);
        if (value == definition->defaultValue && saved.contains(name) &&
            !Readable(*definition, saved[name], assets))
            continue;
        saved[name] = value.ToJson();
    }
    document["format"] = kFormat;
    document["profile"] = currentProfile_;
    return document;
}

bool SaveProfiles::Save() {
    const int32_t profile = currentProfile_;
    const std::string name = "profile " + std::to_string(profile);
    auto failed = [&name](const std::string& why) {
        engine::Log::Error("SaveProfiles: could not save " + name + ": " + why);
        return false;
    };
    std::error_code folderError;
    fs::create_directories(dataDir_, folderError);
    if (folderError)
        return failed(dataDir_ + ": cannot make the folder: " + folderError.message());

    const std::string path = ProfilePath(profile);
    const std::string backupPath = BackupPath(profile);
    ProfileChoice previous = ChooseProfile(path, backupPath);
    const ProfileRead* kept = previous.Used();
    std::string text = Document(kept ? kept->document : nlohmann::json())
                           .dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error;
    // Both files are flushed to the disk and renamed into place; one flush of the folder after
    // the last rename makes both renames last (one sync call fewer per file than flushing the
    // folder after each).
    if (!AtomicFile::Write(path, text + "\n", error, fault_, false, durable_))
        return failed(error);
    // The new profile's bytes are safe on the disk; the backup is a best effort after it. Only
    // a sound file becomes the backup, so a damaged one never replaces the last good copy.
    if (previous.main.state == ProfileRead::State::Sound &&
        !AtomicFile::Write(backupPath, previous.main.text, error, fault_, false, durable_)) {
        engine::Log::Error("SaveProfiles: " + name +
                           " is saved, but its backup could not be refreshed: " + error);
    }
    if (durable_)
        AtomicFile::FlushFolder(path);
    engine::SaveStorage::Persist();
    return true;
}

}  // namespace toolkit
