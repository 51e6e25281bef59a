/*
 * Follows the hints a level shows to new players and the list of seen hints kept in the profile.
 * Level2's hint goes on showing through retries until the goal is reached, which marks it seen and
 * saves it. Level1's tap prompt is marked seen by the first press on a control instead. Both ask
 * the same list, so it has to be loaded before a level opens for a returning player's hints to
 * stay hidden.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/ScreenLabel.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "game/commands/MovementManager.h"
#include "game/flow/FlowFixture.h"
#include "game/flow/LevelManager.h"
#include "game/hud/LevelHint.h"
#include "game/hud/TapPrompt.h"
#include "support/TempAssets.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace {

// A missing object, a missing label and a label that is switched off all count as not showing.
bool HintShows(test::FlowEngine& engine) {
    engine::Object* hint = engine.World().FindPath("UI/Hint");
    auto* label = hint ? hint->GetComponent<engine::ScreenLabel>() : nullptr;
    return label && label->IsActiveAndEnabled();
}

TEST(LevelHintTest, AHintShowsUntilItsLevelIsFirstCompletedAndTheProfileRemembersIt) {
    test::TempAssets data;
    {
        test::FlowEngine engine(data.Dir());
        engine.Open("Level2");
        engine.RunFrames(2);
        EXPECT_TRUE(HintShows(engine));
        // A retry before the goal: the player still needs it.
        engine.Level()->ReloadScene();
        engine.RunFrames(2);
        EXPECT_TRUE(HintShows(engine));
        // The goal is called directly, with no need to play the level; the saved globals are read
        // straight afterwards, with no frame in between.
        engine.Level()->Goal();
        EXPECT_EQ(engine.SavedGlobals()["HintsSeen"], "crouch") << "saved with the goal";
    }
    // A second engine over the same directory knows only what was saved. The profile is loaded
    // before Level2 opens, because the hint depends on the seen list.
    test::FlowEngine engine(data.Dir());
    bool loaded = false;
    toolkit::SaveProfiles::Require().Load(1, [&loaded] { loaded = true; });
    engine.RunFrames(2);
    ASSERT_TRUE(loaded);
    engine.Open("Level2");
    engine.RunFrames(2);
    EXPECT_FALSE(HintShows(engine)) << "seen once, it stays away";
    EXPECT_TRUE(game::LevelHint::Seen("crouch"));
    // Only a whole word matches, so the beginning of a seen hint does not count as that hint.
    EXPECT_FALSE(game::LevelHint::Seen("cro"));
    EXPECT_FALSE(game::LevelHint::Seen(""));
}

// The saved list is words split by any white space (a profile edited by hand keeps its hints).
TEST(LevelHintTest, TheSeenListIsWordsSplitByWhiteSpace) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    toolkit::GlobalVariables::Require().Set(game::LevelHint::kHintsSeen,
                                            std::string("  crouch\tfirst-tap\n\r dash\v\fjump "));
    struct Case {
        const char* hint;
        bool seen;
    };
    // "tap" is only a part of first-tap, and "dash jump" is two entries and not one, so neither is
    // found. A blank name is never seen, although the list is full of blanks.
    const Case cases[] = {{"crouch", true},     {"first-tap", true}, {"dash", true},
                          {"jump", true},       {"cro", false},      {"tap", false},
                          {"dash jump", false}, {" ", false},        {"", false}};
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelHint::Seen(c.hint), c.seen) << '"' << c.hint << '"';
    game::LevelHint::MarkSeen("swap");
    EXPECT_TRUE(game::LevelHint::Seen("swap"));
    EXPECT_TRUE(game::LevelHint::Seen("jump")) << "marking keeps the others";
}

TEST(LevelHintTest, TheFirstLevelsPulseStaysOnTheArrowUntilTheFirstTapOnAControl) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    engine.Open("Level1");
    engine.RunFrames(30);
    auto* prompt = engine.World().FindFirst<game::TapPrompt>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->Showing());
    engine::Object* ring = engine.World().FindPath("UI/TapPrompt/Ring");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->GetComponent<engine::ScreenLabel>()->IsActiveAndEnabled());

    // Stands in for a real tap by setting the button the prompt watches; the prompt reacts in the
    // next frame, hiding its ring and marking first-tap as seen.
    engine.World().FindFirst<game::MovementManager>()->LastPressedButton =
        engine.World().FindPath("Geometry/ArrowRight");
    engine.RunFrames(1);
    EXPECT_FALSE(prompt->Showing());
    EXPECT_FALSE(ring->GetComponent<engine::ScreenLabel>()->IsActiveAndEnabled());
    EXPECT_TRUE(game::LevelHint::Seen("first-tap"));

    // Back in the level (a retry, or a later visit): the player knows how to tap.
    engine.Open("Level1");
    engine.RunFrames(2);
    EXPECT_FALSE(engine.World().FindFirst<game::TapPrompt>()->Showing());
}

}  // namespace
