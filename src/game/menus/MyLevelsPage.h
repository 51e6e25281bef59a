#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/editor/LevelLibrary.h"

namespace engine {
class Object;
class ScreenLabel;
}  // namespace engine

namespace game {

// The page of the player's own levels (LevelLibrary), reached from the level select: one row
// per level, kRows to a page, with its name and what can be done with it: play it, edit it,
// duplicate it, share it (exported as one file into the library's shared folder) and delete it
// after a confirmation; above them a new level and the import of a shared file, which a bad file
// refuses with its one message, changing nothing. Buttons are made in code under "MyLevelsUI":
// "MyLevelsUI/Rows/<row>/play", "edit", "copy", "share", "delete" (rows counted from 0 on the
// page shown), "MyLevelsUI/new", "import", "back", "previous", "next", and the dialogs'
// "MyLevelsUI/Dialog/<choice>". A level played from here comes back here after its goal or
// its list button. The back action leads to the level select. Main thread only.
class MyLevelsPage : public engine::Component {
public:
    static constexpr int kRows = 5;

    void Start() override;
    void OnDestroy() override;

    // Starts a level of the player's own (also from the editor's and the level select's
    // "play" of one); `returnTo` is the scene its goal and its list button lead back to.
    static engine::Status PlayLevel(const std::string& name, const std::string& returnTo);
    // Opens the editor on one of the player's own levels (a new one when the name is free);
    // leaving the editor leads to `returnTo`.
    static engine::Status EditLevel(const std::string& name, const std::string& returnTo);

    // The page shown, from 0; the levels listed when the page was built (tests).
    int Page() const { return page_; }
    const std::vector<LevelLibrary::Entry>& Levels() const { return levels_; }

private:
    void Build();
    void BuildRow(engine::Object& rows, int row, const LevelLibrary::Entry& entry);
    void Say(const std::string& text, bool problem = false);
    void AskToDelete(const std::string& name);
    void OfferImports();

    engine::Ref<engine::Object> root_;
    engine::Ref<engine::ScreenLabel> message_;
    std::vector<LevelLibrary::Entry> levels_;
    int page_ = 0;
};

}  // namespace game
