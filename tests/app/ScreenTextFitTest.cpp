/*
 * Measures button labels against their buttons over a range of screen sizes and densities. The
 * test loads a level, pauses it, presents an advert and opens the settings, so that the buttons of
 * all four exist in one world. It then changes only the renderer's size and density, computing
 * each rectangle and text size from the layout directly, without running further frames.
 */
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "app/HouseAdScreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLayout.h"
#include "engine/runtime/SceneManager.h"
#include "game/hud/LevelHud.h"
#include "game/hud/PauseMenu.h"
#include "game/support/GameInstall.h"
#include "sdk/ads/HouseAd.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

// Every screen button the game shows at once: the level's, the pause menu's, the settings' and
// the house advert's; each label must lie inside its button on every supported screen.
TEST(ScreenTextFitTest, EveryButtonsLabelFitsInsideItOnEverySupportedScreen) {
    test::TempAssets data;
    test::TestEngine engine;
    test::InstallGame(engine.Engine(), data.Dir());
    ASSERT_TRUE(engine.Engine().Scenes().LoadScene("Level1"));
    engine.Engine().Scenes().ApplyPendingLoad();
    engine.RunFrames(2);
    engine.World().FindFirst<game::LevelHud>()->Pause();
    sdk::ads::HouseAd ad;
    ad.headline = "Quarterturn";
    ad.body = "Turn the world a quarter. Every tap moves everyone.";
    ad.closeLabel = "Close";
    app::HouseAdScreen().Present(ad, {}, {});
    engine.RunFrames(1);
    // The settings card too, opened from the menu; the menu's own buttons, hidden under it, are
    // shown again for the check.
    auto* menu = engine.World().FindFirst<game::LevelHud>()->Menu();
    ASSERT_NE(menu, nullptr);
    menu->Settings();
    engine.World().FindPath("UI/PauseMenu/Buttons")->SetActive(true);
    engine.RunFrames(1);

    struct Screen {
        int width, height;
        float dpi;
    };
    const Screen screens[] = {{2340, 1080, 400}, {2520, 1080, 400}, {1920, 1080, 440},
                              {2048, 1536, 264}, {1080, 2340, 400}, {1170, 540, 96},
                              {800, 480, 240},   {3200, 1440, 515}};
    engine::Renderer& renderer = *engine::Renderer::Current();
    int checked = 0;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        renderer.SetScreenSize(screen.width, screen.height);
        renderer.SetDpi(screen.dpi);
        // Taken after the size and density are set, and afresh for each screen, so that the
        // button's rectangle and its text are measured for the same screen.
        engine::ScreenLayout layout = engine::ScreenLayout::Current();
        for (engine::ScreenButton* button : engine.World().FindAll<engine::ScreenButton>()) {
            // A button without text has no label to measure: it would fail the height check below,
            // and it is left out of the count.
            if (button->text.empty())
                continue;
            engine::PixelRect rect = button->RectIn(layout);
            glm::vec2 text = renderer.ButtonTextPixels(*button, layout);
            EXPECT_LE(text.x, rect.width)
                << button->GetObject().Name() << " \"" << button->text << "\"";
            EXPECT_LE(text.y, rect.height) << button->GetObject().Name();
            // A label measured as nothing would fit in any button, so the upper limits alone would
            // not notice it.
            EXPECT_GT(text.y, 0.0f) << button->GetObject().Name();
            ++checked;
        }
    }
    // Guards against a loop that found too few buttons and so passed. The buttons do not change
    // between the 8 screens, so a count above 96 takes at least 13 labelled ones on each: 12 give
    // exactly 96 and fail, 13 give 104.
    EXPECT_GT(checked, 8 * 12) << "the level's, the menu's, the settings' and the advert's";
}

}  // namespace
