/*
 * Saves the game's global variables to profile files, loads them back and checks both what the
 * globals then hold and what lies on disk. Save writes the profile first and then keeps the
 * previous one as its backup; Load restores in a later frame, falling back from profile to backup
 * to defaults. Failures are produced by a fault hook on single write steps, by a real file size
 * limit and by damaged files written by hand. Most tests set the globals to other values before
 * loading, so that what they read afterwards must come from the load, and then check the log's
 * error lines.
 */
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/FileText.h"
#include "toolkit/ToolkitFixture.h"
#include "toolkit/save/SaveProfiles.h"

namespace {

using toolkit::GlobalValue;
using toolkit::WriteStep;

// The stream is a temporary, so it is flushed and closed by the end of the statement and the text
// is on disk when this returns. Binary mode keeps the bytes exactly as given.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class SaveProfilesTest : public test::ToolkitFixture {
protected:
    // What the saved globals hold now, as "LevelNumber=3 CharacterName=Dog".
    std::string SavedState() {
        // Both globals must be defined and hold their own kinds, as the results are dereferenced
        // unchecked. The level is cut to a whole number to keep the text simple.
        return "LevelNumber=" + std::to_string(static_cast<int>(*Number("LevelNumber"))) +
               " CharacterName=" + *Globals().Get("CharacterName")->AsText();
    }
    std::optional<float> Number(const char* name) { return Globals().Get(name)->AsNumber(); }

    // Changes the values in memory only; the disk stays as it is until Save.
    void SetSaved(int level, const std::string& name) {
        Globals().Set("LevelNumber", level);
        Globals().Set("CharacterName", name);
    }

    // Loads profile 1 as the game does (the completion comes in a later frame); returns how many
    // times the callback ran.
    int LoadAndWait(int32_t profile = 1) {
        int calls = 0;
        Profiles().Load(profile, [&calls] { ++calls; });
        // The callback writes to the local counter, so the frame that completes the load has to
        // run before this returns.
        engine.RunFrames(1);
        return calls;
    }

    // Both paths are fixed to profile 1, whichever profile is current.
    std::string ProfileFile() { return Profiles().ProfilePath(1); }
    std::string BackupFile() { return Profiles().BackupPath(1); }
    // Builds a valid profile without going through Save, so the load tests do not depend on the
    // writer. The text is a single line with its keys in alphabetical order, as the JSON library
    // sorts them.
    std::string Document(int level, const std::string& name) {
        return nlohmann::json{{"format", 1},
                              {"profile", 1},
                              {"globals", {{"LevelNumber", level}, {"CharacterName", name}}}}
            .dump();
    }
};

TEST_F(SaveProfilesTest, ASavedProfileComesBackWithItsSavedGlobalsOnly) {
    SetSaved(4, "Dog");
    // RetryCount is defined but not marked as saved, so it should neither reach the file nor come
    // back from it.
    Globals().Set("RetryCount", 3);
    ASSERT_TRUE(Profiles().Save());

    nlohmann::json file = nlohmann::json::parse(test::FileText(ProfileFile()));
    EXPECT_EQ(file["format"], toolkit::SaveProfiles::kFormat);
    EXPECT_EQ(file["globals"]["LevelNumber"], 4.0);
    EXPECT_EQ(file["globals"]["CharacterName"], "Dog");
    // Checks both directions for each defined global: a saved one must be in the file and an
    // unsaved one must not.
    for (const std::string& name : Globals().Names())
        EXPECT_EQ(file["globals"].contains(name), Globals().Definition(name)->saved) << name;

    // Back to the defaults, so the values seen after the load can only have come from the file.
    Globals().ResetAll();
    EXPECT_EQ(LoadAndWait(), 1);
    EXPECT_EQ(SavedState(), "LevelNumber=4 CharacterName=Dog");
    EXPECT_EQ(Number("RetryCount"), 0.0f) << "not saved, so not restored";
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(SaveProfilesTest, LoadCompletesOnceInALaterFrame) {
    SetSaved(2, "Grandma");
    ASSERT_TRUE(Profiles().Save());
    // Differs from what was saved, which makes the moment of the restore visible: 9 until the
    // frame runs, 2 inside the callback.
    SetSaved(9, "Dog");

    int calls = 0;
    std::string seenInCallback;
    Profiles().Load(1, [&] {
        ++calls;
        seenInCallback = SavedState();
    });
    EXPECT_EQ(calls, 0) << "never during the call";
    EXPECT_EQ(SavedState(), "LevelNumber=9 CharacterName=Dog") << "nothing restored yet";
    engine.RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenInCallback, "LevelNumber=2 CharacterName=Grandma") << "restored before the call";
    engine.RunFrames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(SaveProfilesTest, AProfileThatHoldsNothingKeepsTheDefaultsAndStillCallsBack) {
    // Loading an empty profile has to put these back to the defaults. Otherwise the progress of
    // one player would leak into a new profile.
    SetSaved(6, "Dog");
    EXPECT_EQ(LoadAndWait(7), 1);
    EXPECT_EQ(Profiles().CurrentProfile(), 7);
    EXPECT_EQ(SavedState(), "LevelNumber=0 CharacterName=James");
    EXPECT_TRUE(engine.Log().ErrorLines().empty()) << "a new profile is not an error";
}

TEST_F(SaveProfilesTest, EachProfileHasItsOwnFile) {
    SetSaved(1, "Dog");
    ASSERT_TRUE(Profiles().Save());
    // Only chooses where the next Save goes. The loads below name their profile themselves.
    Profiles().SetCurrentProfile(2);
    SetSaved(5, "Grandpa");
    ASSERT_TRUE(Profiles().Save());

    LoadAndWait(1);
    EXPECT_EQ(SavedState(), "LevelNumber=1 CharacterName=Dog");
    LoadAndWait(2);
    EXPECT_EQ(SavedState(), "LevelNumber=5 CharacterName=Grandpa");
}

TEST_F(SaveProfilesTest, ACallbackWhoseReceiverIsGoneIsSkipped) {
    // The counter lives in the test and the receiver only points to it, so it can still be read
    // after the receiver has been destroyed.
    struct Receiver : engine::Component {
        int* calls = nullptr;
        void Done() { ++*calls; }
    };
    int calls = 0;
    engine::Object& boot = engine.CreateObject("Boot");
    Receiver& receiver = boot.AddComponent<Receiver>();
    receiver.calls = &calls;
    engine::Callback<> done;
    done.Set(&receiver, &Receiver::Done);
    Profiles().Load(1, done);
    // Destroyed between the request and the frame that completes it. The load must still finish,
    // so that it does not stay pending, but without calling into the dead component.
    engine.World().DestroyNow(boot);
    engine.RunFrames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Profiles().LoadPending());
}

TEST_F(SaveProfilesTest, SavingKeepsThePreviousProfileAsTheBackup) {
    SetSaved(1, "Dog");
    ASSERT_TRUE(Profiles().Save());
    SetSaved(2, "Grandpa");
    ASSERT_TRUE(Profiles().Save());
    // The backup is always one successful save behind: it holds 1 while the profile holds 2. No
    // temporary file may be left beside them.
    EXPECT_EQ(nlohmann::json::parse(test::FileText(BackupFile()))["globals"]["LevelNumber"], 1.0);
    EXPECT_EQ(nlohmann::json::parse(test::FileText(ProfileFile()))["globals"]["LevelNumber"], 2.0);
    EXPECT_FALSE(std::filesystem::exists(toolkit::AtomicFile::TemporaryPath(ProfileFile())));
}

// A failure at any step of writing the profile itself leaves the profile that was there before,
// whole, and its backup untouched.
TEST_F(SaveProfilesTest, AProfileWriteThatFailsAtAnyStepLeavesTheOldProfileReadable) {
    for (WriteStep failing :
         {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(failing)));
        Profiles().SetFault({});
        // Two saves put a known pair in place for each step, whatever the round before left: the
        // second save moves level 1 to the backup.
        SetSaved(1, "Dog");
        ASSERT_TRUE(Profiles().Save());
        SetSaved(2, "Grandpa");
        ASSERT_TRUE(Profiles().Save());  // profile: 2 Grandpa, backup: 1 Dog

        SetSaved(3, "Grandma");
        // Returning true makes that step fail. The path is compared too, so that only the write of
        // the profile is hit and not that of its backup. The loop variable is captured by
        // reference, which holds because the hook is cleared within the same round.
        Profiles().SetFault([&](WriteStep step, const std::string& path) {
            return step == failing && path == ProfileFile();
        });
        engine.Log().Clear();
        EXPECT_FALSE(Profiles().Save());
        ASSERT_EQ(engine.Log().ErrorLines().size(), 1u);
        // A match for rfind at position 0 means that the line starts with this text; the reason
        // that follows depends on the step.
        EXPECT_EQ(engine.Log().ErrorLines()[0].rfind("SaveProfiles: could not save profile 1: ", 0),
                  0u);

        Profiles().SetFault({});
        engine.Log().Clear();
        LoadAndWait();
        EXPECT_EQ(SavedState(), "LevelNumber=2 CharacterName=Grandpa");
        EXPECT_TRUE(engine.Log().ErrorLines().empty()) << engine.Log().ErrorLines()[0];
        // A refresh after the failed save would have put level 2 here, so the backup must wait
        // until the new profile has been written.
        EXPECT_EQ(nlohmann::json::parse(test::FileText(BackupFile()))["globals"]["LevelNumber"],
                  1.0);
        EXPECT_FALSE(std::filesystem::exists(toolkit::AtomicFile::TemporaryPath(ProfileFile())));
    }
}

// The backup is refreshed only once the new profile is safe, so whatever stops it (an I/O error
// at any step, a full disk) costs one error line and never the save.
TEST_F(SaveProfilesTest, ABackupThatCannotBeRefreshedNeverCostsTheSave) {
    for (WriteStep failing :
         {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(failing)));
        Profiles().SetFault({});
        SetSaved(1, "Dog");
        ASSERT_TRUE(Profiles().Save());
        SetSaved(2, "Grandpa");
        ASSERT_TRUE(Profiles().Save());  // profile: 2 Grandpa, backup: 1 Dog

        SetSaved(3, "Grandma");
        // The mirror image of the test above: only writes to the backup path fail, so the profile
        // gets through and Save reports success.
        Profiles().SetFault([&](WriteStep step, const std::string& path) {
            return step == failing && path == BackupFile();
        });
        engine.Log().Clear();
        EXPECT_TRUE(Profiles().Save());
        ASSERT_EQ(engine.Log().ErrorLines().size(), 1u);
        EXPECT_EQ(engine.Log().ErrorLines()[0].rfind(
                      "SaveProfiles: profile 1 is saved, but its backup could not be refreshed: " +
                          BackupFile() + ": ",
                      0),
                  0u)
            << engine.Log().ErrorLines()[0];

        Profiles().SetFault({});
        // Set to values that were never saved, so the level 3 read below proves that the new
        // profile reached the disk.
        SetSaved(9, "Dog");
        LoadAndWait();
        EXPECT_EQ(SavedState(), "LevelNumber=3 CharacterName=Grandma");
        // The backup is now two saves behind, holding 1 while the profile holds 3, but it can
        // still be read.
        EXPECT_EQ(nlohmann::json::parse(test::FileText(BackupFile()))["globals"]["LevelNumber"],
                  1.0)
            << "the older backup is still whole";
    }
}

TEST_F(SaveProfilesTest, ABackupThatIsAFolderStillLetsEveryGoalSave) {
    // A folder in the backup's place cannot be replaced by a file, so each refresh fails while the
    // profile beside it can still be written.
    std::filesystem::create_directories(BackupFile());
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        SetSaved(level, "Dog");
        engine.Log().Clear();
        EXPECT_TRUE(Profiles().Save());
        // The first save has nothing to back up and so never touches the folder. The second and
        // third each report one failed refresh.
        EXPECT_EQ(engine.Log().ErrorLines().size(), level == 1 ? 0u : 1u)
            << "the first save has no previous profile to keep";
        SetSaved(0, "James");
        LoadAndWait();
        EXPECT_EQ(SavedState(), "LevelNumber=" + std::to_string(level) + " CharacterName=Dog");
    }
    EXPECT_TRUE(std::filesystem::is_directory(BackupFile())) << "nothing of the player's removed";
}

// A real limit on file sizes stands in for a full disk: the write itself fails part way.
class FileSizeLimit {
public:
    // Applies to the whole process until the destructor runs, so its scope should hold nothing but
    // the save under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Ignored before the limit is lowered, as the default action of this signal ends the
        // process. The write then returns the error "File too large", which the test looks for.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past it fails instead of killing
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, so that an ordinary user
        // may raise the soft one again afterwards.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in the reverse order: the limit is lifted first, so there is no moment at which a
    // write could run into it with the deadly handler back in place.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

TEST_F(SaveProfilesTest, AFullDiskKeepsTheLastGoodProfileAndSavesWhatFits) {
    // The old profile holds a long name, so the new profile fits where the old one does not.
    const std::string longName(400, 'n');
    // Marked as saved, so its 400 characters make up most of the first profile's size.
    Globals().Define({"Nickname", GlobalValue(longName), true});
    SetSaved(1, "Dog");
    ASSERT_TRUE(Profiles().Save());
    const auto oldSize = std::filesystem::file_size(ProfileFile());
    // Shortens the name in memory only; the profile on disk keeps its full size.
    Globals().Set("Nickname", std::string("N"));

    {
        FileSizeLimit full(64);  // nothing fits
        SetSaved(2, "Grandpa");
        EXPECT_FALSE(Profiles().Save());
    }
    EXPECT_NE(engine.Log().ErrorLines().back().find("writing failed: File too large"),
              std::string::npos)
        << engine.Log().ErrorLines().back();
    // Besides proving that the old profile is intact, this load brings the long nickname back into
    // memory.
    LoadAndWait();
    EXPECT_EQ(SavedState(), "LevelNumber=1 CharacterName=Dog");

    {
        // The new profile is nearly 400 bytes smaller than the old one, so it stays under a limit
        // of 100 bytes less than the old size. The copy of the old profile needs all of oldSize
        // and goes over it.
        FileSizeLimit nearlyFull(oldSize - 100);  // the new profile fits, the old copy does not
        SetSaved(3, "Grandma");
        // Needed again because the load above restored the 400 characters. With them the new
        // profile would not fit either.
        Globals().Set("Nickname", std::string("N"));
        engine.Log().Clear();
        EXPECT_TRUE(Profiles().Save());
    }
    ASSERT_EQ(engine.Log().ErrorLines().size(), 1u);
    EXPECT_NE(engine.Log().ErrorLines()[0].find("backup could not be refreshed"),
              std::string::npos);
    LoadAndWait();
    EXPECT_EQ(SavedState(), "LevelNumber=3 CharacterName=Grandma");
}

TEST_F(SaveProfilesTest, AFirstSaveThatFailsLeavesNoProfileRatherThanABrokenOne) {
    for (WriteStep failing :
         {WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename}) {
        // No path is compared, so the step fails for whatever file is being written. Each round
        // starts without a profile because the rounds before it saved nothing.
        Profiles().SetFault(
            [failing](WriteStep step, const std::string&) { return step == failing; });
        SetSaved(3, "Dog");
        EXPECT_FALSE(Profiles().Save());
        Profiles().SetFault({});
        engine.Log().Clear();
        LoadAndWait();
        // Defaults without an error line are what a profile that was never written gives, so the
        // failed save left neither half a file nor a backup behind.
        EXPECT_EQ(SavedState(), "LevelNumber=0 CharacterName=James");
        EXPECT_TRUE(engine.Log().ErrorLines().empty());
    }
}

TEST_F(SaveProfilesTest, ADamagedProfileFallsBackToTheBackupThenToTheDefaults) {
    const std::string good = Document(5, "Grandma");
    // The text is 78 characters long, so the cut comes after 39, right behind the colon of
    // "CharacterName": a key without its value, with two objects left open.
    const std::string truncated = good.substr(0, good.size() / 2);
    // For profile and backup, no value means that the file does not exist, while an empty string
    // means a file with nothing in it. Each entry of errorParts must appear somewhere in the one
    // error line.
    struct Case {
        const char* what;
        std::optional<std::string> profile;
        std::optional<std::string> backup;
        const char* state;
        std::vector<std::string> errorParts;
    };
    // A profile that cannot be used is dropped whole: the 8 in the case without a format is not
    // taken over. The position in the case of the huge number is where 1e400 starts, after 55
    // characters. A missing profile is an error only because a backup shows that there once was
    // one.
    const Case cases[] = {
        {"garbage with a good backup",
         "this is not a profile",
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {"malformed JSON at line 1", "using the backup"}},
        {"truncated with a good backup",
         truncated,
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {"malformed JSON", "using the backup"}},
        {"empty with a good backup",
         "",
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {"malformed JSON", "using the backup"}},
        {"not an object",
         "[1, 2]",
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {" /: expected a profile object", "using the backup"}},
        {"no format",
         R"({"globals": {"LevelNumber": 8}})",
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {" /format: expected a format number"}},
        {"globals not an object",
         R"({"format": 1, "globals": [8]})",
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {" /globals: expected an object"}},
        {"garbage and no backup",
         "{\"format\": 1, \"glo",
         std::nullopt,
         "LevelNumber=0 CharacterName=James",
         {"malformed JSON", "no backup, using the defaults"}},
        {"garbage and a garbage backup",
         "%%%",
         truncated,
         "LevelNumber=0 CharacterName=James",
         {"the backup is damaged too", "using the defaults"}},
        {"a number past the double range with a good backup",
         R"({"format": 1, "profile": 1, "globals": {"LevelNumber": 1e400}})",
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {"line 1, column 56: a number beyond the range of a double", "using the backup"}},
        {"a value nested 20,000 deep with a good backup",
         R"({"format": 1, "globals": {"LevelNumber": )" + std::string(20000, '[') +
             std::string(20000, ']') + "}}",
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {"nested deeper than 64 lists and objects", "using the backup"}},
        {"missing with a good backup",
         std::nullopt,
         good,
         "LevelNumber=5 CharacterName=Grandma",
         {"missing; using the backup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before wrote, so that a case without a value really runs without
        // that file.
        std::filesystem::remove(ProfileFile());
        std::filesystem::remove(BackupFile());
        if (c.profile)
            WriteText(ProfileFile(), *c.profile);
        if (c.backup)
            WriteText(BackupFile(), *c.backup);
        // Matches none of the expected states, so a load that left the globals alone would fail in
        // every case.
        SetSaved(9, "Dog");
        engine.Log().Clear();

        // The callback runs exactly once even when neither file can be used, so a game waiting for
        // it is not left hanging.
        EXPECT_EQ(LoadAndWait(), 1);
        EXPECT_EQ(SavedState(), c.state);
        std::vector<std::string> errors = engine.Log().ErrorLines();
        // One line for the whole load, even when both files are damaged.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("SaveProfiles: ", 0), 0u) << errors[0];
        for (const std::string& part : c.errorParts)
            EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0];
    }
}

TEST_F(SaveProfilesTest, WrongKindsAreSkippedOnceAndTheRestIsUsed) {
    WriteText(ProfileFile(), R"({"format": 1, "globals": {
        "LevelNumber": "three", "CharacterName": "Grandma", "Lives": 3, "RetryCount": 2,
        "Position": [0, 1e39, 0]}})");
    // The default of (1, 1, 1) differs from the file in every part, so a vector taken over only in
    // part would be noticed. 1e39 is a valid double but lies beyond the largest float, about
    // 3.4e38.
    Globals().Define({"Position", GlobalValue(glm::vec3(1.0f)), true});
    SetSaved(9, "Dog");
    EXPECT_EQ(LoadAndWait(), 1);
    // The level falls back to its default of 0, not to the 9 held before the load, while the name
    // beside it is still read.
    EXPECT_EQ(SavedState(), "LevelNumber=0 CharacterName=Grandma");
    EXPECT_EQ(Number("RetryCount"), 0.0f) << "not a saved global, so the file cannot set it";
    EXPECT_EQ(Globals().Get("Position")->AsVector(), glm::vec3(1.0f)) << "1e39 is no float";
    // Both skipped values share one line. Lives and RetryCount are not in it, as a name without a
    // saved global is not a value of the wrong kind.
    EXPECT_EQ(engine.Log().ErrorLines(),
              std::vector<std::string>{
                  "SaveProfiles: " + ProfileFile() +
                  ": skipped /globals/LevelNumber (expected a number, got \"three\"), "
                  "/globals/Position (expected 3 numbers within the range of a float, got "
                  "[0,1e+39,0])"});
}

// A value the load skipped stays in the file until the game has a value of its own for it: a
// save while the variable holds its default writes the old entry back, progress replaces it.
TEST_F(SaveProfilesTest, ASkippedValueIsReplacedByProgressNeverByADefault) {
    WriteText(ProfileFile(), R"({"format": 1, "globals": {
        "LevelNumber": "five", "CharacterName": "Dog"}})");
    EXPECT_EQ(LoadAndWait(), 1);
    EXPECT_EQ(SavedState(), "LevelNumber=0 CharacterName=Dog");
    // The level still holds its default of 0, so this save must write the unreadable "five" back
    // instead of covering it with the 0.
    ASSERT_TRUE(Profiles().Save());
    EXPECT_EQ(nlohmann::json::parse(test::FileText(ProfileFile()))["globals"]["LevelNumber"],
              "five");

    // A level of 2 is no longer the default, so it counts as progress and takes the place of the
    // old entry.
    SetSaved(2, "Dog");
    ASSERT_TRUE(Profiles().Save());
    EXPECT_EQ(nlohmann::json::parse(test::FileText(ProfileFile()))["globals"]["LevelNumber"], 2);
}

// A profile written by a newer version, or holding variables the definitions no longer name,
// comes back whole after this version saved over it.
TEST_F(SaveProfilesTest, ASaveKeepsEveryValueItDoesNotKnow) {
    // Unknown data at three depths: a field beside the globals, entries among them, and a name
    // with a slash that holds nested values.
    WriteText(ProfileFile(), R"({"format": 3, "achievements": {"fast": [1, 2]},
        "globals": {"LevelNumber": 4, "CharacterName": "Dog", "Lives": 3, "RetryCount": 2,
                    "a/b": {"deep": [true]}}})");
    EXPECT_EQ(LoadAndWait(), 1);
    EXPECT_EQ(SavedState(), "LevelNumber=4 CharacterName=Dog");
    EXPECT_TRUE(engine.Log().ErrorLines().empty()) << engine.Log().ErrorLines()[0];
    // Logged as a notice and not as an error. In a JSON pointer a slash inside a name is written
    // as ~1, so the key a/b shows up as a~1b.
    EXPECT_TRUE(engine.Log().Contains("SaveProfiles: " + ProfileFile() +
                                      ": kept /globals/Lives, /globals/RetryCount, /globals/a~1b "
                                      "as they are (no saved global variable of that name)"));

    SetSaved(5, "Dog");
    ASSERT_TRUE(Profiles().Save());
    nlohmann::json saved = nlohmann::json::parse(test::FileText(ProfileFile()));
    EXPECT_EQ(saved["achievements"], nlohmann::json::parse(R"({"fast": [1, 2]})"));
    nlohmann::json& globals = saved["globals"];
    EXPECT_EQ(globals["LevelNumber"], 5.0);
    EXPECT_EQ(globals["Lives"], 3);
    // The file's own 2 is kept, not the value of the game's variable, because that variable is not
    // a saved one.
    EXPECT_EQ(globals["RetryCount"], 2);
    EXPECT_EQ(globals["a/b"], nlohmann::json::parse(R"({"deep": [true]})"));
    // Foreign fields are kept, but the number is set to the format that this code writes, in place
    // of the 3 that was read.
    EXPECT_EQ(saved["format"], toolkit::SaveProfiles::kFormat);

    // When the profile is damaged the values come from the backup that the load used.
    WriteText(ProfileFile(), "garbage");
    // No load runs between the damage and this save. Lives is not a saved global, so the 3 cannot
    // come from writing out the game's variables.
    SetSaved(6, "Dog");
    ASSERT_TRUE(Profiles().Save());
    EXPECT_EQ(nlohmann::json::parse(test::FileText(ProfileFile()))["globals"]["Lives"], 3);
}

// Something other than a file where the profile should be is refused at once, never read: a pipe
// would otherwise wait for a writer for ever.
TEST_F(SaveProfilesTest, AProfileThatIsNotAFileFallsBackAtOnce) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); },
         ": is not a regular file (a pipe, a device or a socket); using the backup"},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         ": is a folder, not a file; using the backup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away a folder as well as a pipe or a file, whichever the round before left at the
        // path.
        std::filesystem::remove_all(ProfileFile());
        c.make(ProfileFile());
        WriteText(BackupFile(), Document(5, "Grandma"));
        engine.Log().Clear();
        // The fallback has to be done within the single frame that the helper runs.
        EXPECT_EQ(LoadAndWait(), 1);
        EXPECT_EQ(SavedState(), "LevelNumber=5 CharacterName=Grandma");
        // The whole line is compared: the refused path, the reason, then the path of the backup
        // used instead.
        EXPECT_EQ(engine.Log().ErrorLines(),
                  std::vector<std::string>{"SaveProfiles: " + ProfileFile() + c.problem + " " +
                                           BackupFile()});
    }
}

TEST_F(SaveProfilesTest, ANewerFormatIsReadForTheFieldsItShares) {
    // A higher format number alone is no reason to refuse a profile: the globals are read and the
    // extra field raises no error.
    WriteText(ProfileFile(), R"({"format": 4, "achievements": [1, 2],
        "globals": {"LevelNumber": 6, "CharacterName": "Dog"}})");
    LoadAndWait();
    EXPECT_EQ(SavedState(), "LevelNumber=6 CharacterName=Dog");
    EXPECT_TRUE(engine.Log().ErrorLines().empty());
}

TEST_F(SaveProfilesTest, SavingOverADamagedProfileNeverReplacesTheGoodBackup) {
    const std::string good = Document(5, "Grandma");
    WriteText(ProfileFile(), "garbage");
    WriteText(BackupFile(), good);
    LoadAndWait();
    // The new progress must go to the profile without the garbage there being kept as its backup,
    // which would destroy the only good copy.
    SetSaved(6, "Dog");
    ASSERT_TRUE(Profiles().Save());
    // Compared as text and not as parsed values, so even rewriting the backup with the same
    // content in another layout would fail.
    EXPECT_EQ(test::FileText(BackupFile()), good);
    LoadAndWait();
    EXPECT_EQ(SavedState(), "LevelNumber=6 CharacterName=Dog");
}

TEST(SaveProfilesFolderTest, TheDefaultFolderIsTheUsersDataFolder) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied before the variable is changed, because the text that getenv points to may not
    // outlast the setenv below. From then on the pointer serves only to tell whether the variable
    // was set.
    std::string xdg = savedXdg ? savedXdg : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(toolkit::SaveProfiles::DefaultDataDirectory(), "/tmp/xdg-data/quarterturn");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Without a home folder there is nothing to compare the fallback with, so that half is left
    // out.
    if (home && *home) {
        EXPECT_EQ(toolkit::SaveProfiles::DefaultDataDirectory(),
                  std::string(home) + "/.local/share/quarterturn");
    }
    // The environment belongs to the whole process, so later tests must find it as it was. A
    // variable that was not set before needs nothing, as it has just been removed.
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}

}  // namespace
