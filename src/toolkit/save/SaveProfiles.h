#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Callback.h"
#include "engine/core/Subsystem.h"
#include "toolkit/save/AtomicFile.h"

namespace toolkit {

class GlobalVariables;

// Save profiles (DESIGN.md section 10): numbered save slots, one JSON file each in the data
// directory ("profile-<N>.json", the previous good file kept as "profile-<N>.json.bak"). A
// profile keeps the global variables marked saved. Loading completes in a later frame, before
// that frame's Update, and then calls its callback; saving writes at once.
//
// File format, version 1 (new fields may be added; a field's meaning never changes):
//   {"format": 1, "profile": <N>, "globals": {"<name>": <value in its kind's file form>, ...}}
// Readers accept any format number of 1 or more and use the fields they know. A file that is not
// such a document (damaged, nested too deep, not a regular file) falls back to the backup, then to
// the defaults; single entries of the wrong kind are skipped. Nothing a save does not know is ever
// dropped: fields of a newer format, values of names that are not saved globals, and skipped
// entries whose variable still holds its default are written back as they were. Each load logs at
// most one error line.
//
// Owned by the Engine as a subsystem (toolkit::Install adds it); main thread only.
class SaveProfiles : public engine::Subsystem {
public:
    // The format number that Save writes.
    static constexpr int kFormat = 1;

    // `globals` must outlive this; `dataDir` is made on the first save.
    SaveProfiles(GlobalVariables& globals, std::string dataDir);

    // The profiles of the running engine, or null when the toolkit is not installed.
    static SaveProfiles* Find();
    // The profiles of the running engine; asserts that the toolkit is installed.
    static SaveProfiles& Require();
    // The per-user folder for save files when none is given: $XDG_DATA_HOME/quarterturn, else
    // ~/.local/share/quarterturn, else ./quarterturn-data.
    static std::string DefaultDataDirectory();

    // The profile that Load() and Save() use; 1 unless set (the app's --profile).
    int32_t CurrentProfile() const { return currentProfile_; }
    void SetCurrentProfile(int32_t profile) { currentProfile_ = profile; }

    const std::string& DataDirectory() const { return dataDir_; }
    void SetDataDirectory(std::string dataDir) { dataDir_ = std::move(dataDir); }
    // The file of a profile and its backup.
    std::string ProfilePath(int32_t profile) const;
    std::string BackupPath(int32_t profile) const;

    // Makes `profile` current, then in a later frame resets the saved globals to their defaults,
    // restores what the profile holds and calls `onComplete` once (skipped when its receiver is
    // gone by then). A profile that holds nothing leaves the defaults and still calls back.
    void Load(int32_t profile, engine::Callback<> onComplete);
    void Load(int32_t profile, std::function<void()> onComplete);
    // Loads the current profile.
    void Load(engine::Callback<> onComplete) { Load(currentProfile_, std::move(onComplete)); }
    // Whether a load waits for its frame.
    bool LoadPending() const { return !pending_.empty(); }

    // Writes the saved globals to the current profile's file now (written, flushed and renamed
    // into place), then makes the file it replaced the backup when that was sound. Returns false
    // (one error line logged) when the profile could not be written; the files on disk then hold
    // what they held before. A backup that cannot be refreshed only logs one error line: the new
    // profile is saved all the same.
    bool Save();

    // Makes steps of later writes fail on request, to show that no failure loses the last good
    // profile (tests). Empty: no faults.
    void SetFault(AtomicFile::Fault fault) { fault_ = std::move(fault); }
    // Whether saves wait for the disk (flushed, default). A run whose data folder is thrown away
    // when it ends (a headless run's own) saves without: written and renamed all the same.
    void SetDurable(bool durable) { durable_ = durable; }

    // Completes the loads asked for in earlier frames.
    void DispatchInput() override;

private:
    struct PendingLoad {
        int32_t profile;
        int64_t askedInFrame;
        engine::Callback<> onComplete;
    };
    void Restore(int32_t profile);
    // The file to write: `kept` (the last sound file, or null) with the saved globals set.
    nlohmann::json Document(const nlohmann::json& kept) const;

    GlobalVariables& globals_;
    std::string dataDir_;
    int32_t currentProfile_ = 1;
    std::vector<PendingLoad> pending_;
    AtomicFile::Fault fault_;
    bool durable_ = true;
};

}  // namespace toolkit
