// What every shipped level shows on its screen, on every landscape shape a phone has: its screen
// buttons stay in the top band kept for them, clear of the play area, every control symbol is
// its own on the screen, and the level has its title and its hint.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Project.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenButton.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/ScreenLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/controls/ButtonObjectBase.h"
#include "game/hud/LevelHint.h"
#include "game/hud/LevelHud.h"
#include "game/support/GameInstall.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

// Whether `object` is a control of the level or a part of one.
bool PartOfAControl(engine::Object& object) {
    // The climb starts at the object itself and goes up through its parents, so a text on a child
    // of a button counts as part of that control.
    for (engine::Transform* at = &object.GetTransform(); at; at = at->Parent())
        if (at->GetObject().GetComponent<game::ButtonObjectBase>())
            return true;
    return false;
}

struct Shape {
    const char* name;
    int width, height;
};

const Shape kShapes[] = {
    {"4:3", 2048, 1536}, {"16:9", 1920, 1080}, {"19.5:9", 2340, 1080}, {"21:9", 2520, 1080}};

TEST(LevelScreenTest, ScreenButtonsKeepToTheTopBandAndEveryControlSymbolIsItsOwn) {
    // LoadFile answers with a message, and an empty one means that the project was read.
    engine::Project project;
    ASSERT_EQ(project.LoadFile(std::string(QT_TEST_ASSETS_DIR) + "/project.json"), "");
    int levels = 0;
    for (const std::string& scene : project.Scenes()) {
        // Keeps scenes such as "Level1" and drops the selection screens, whose names begin with
        // "Level" as well.
        if (!scene.starts_with("Level") || scene == "LevelSelect" ||
            scene.starts_with("LevelSelect"))
            continue;
        ++levels;
        SCOPED_TRACE(scene);
        // Each level gets its own empty data folder and engine, so no earlier level's save can
        // hide the hint that a new player should see.
        test::TempAssets data;
        test::TestEngine engine;
        test::InstallGame(engine.Engine(), data.Dir());
        ASSERT_TRUE(engine.Engine().Scenes().LoadScene(scene));
        // LoadScene leaves the load pending; applying it here puts the level in place before the
        // first frame runs.
        engine.Engine().Scenes().ApplyPendingLoad();
        engine.RunFrames(2);

        ASSERT_NE(engine.World().FindFirst<game::LevelHud>(), nullptr) << "the level's screen";
        auto* hint = engine.World().FindFirst<game::LevelHint>();
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(hint->id.empty()) << "the profile names the hint";
        auto* hintText = hint->GetObject().GetComponent<engine::ScreenLabel>();
        ASSERT_NE(hintText, nullptr);
        EXPECT_FALSE(hintText->text.empty());
        EXPECT_TRUE(hintText->IsActiveAndEnabled()) << "a new player sees it";

        // Maps each symbol to the names of the objects showing it. Screen buttons and the world
        // texts of controls go into one map, so a symbol used once in each kind still gives two
        // owners and fails.
        std::map<std::string, std::vector<std::string>> symbols;
        for (engine::ScreenButton* button : engine.World().FindAll<engine::ScreenButton>())
            if (!button->text.empty())
                symbols[button->text].push_back(button->GetObject().Name());
        for (engine::TextMesh* text : engine.World().FindAll<engine::TextMesh>())
            if (PartOfAControl(text->GetObject()) && !text->text.empty())
                symbols[text->text].push_back(text->GetObject().Name());
        for (const auto& [symbol, owners] : symbols)
            EXPECT_EQ(owners.size(), 1u) << "\"" << symbol << "\" on " << owners.size();

        engine::Renderer& renderer = *engine::Renderer::Current();
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(shape.name);
            // Density grows with the height, so the screen keeps the same physical height: 1536
            // pixels give about 569 dpi, and 1536 / 569 is the same 2.7 inches as 1080 / 400.
            renderer.SetScreenSize(shape.width, shape.height);
            // The reference phone's density at this shape's short side.
            renderer.SetDpi(400.0f * static_cast<float>(shape.height) / 1080.0f);
            // Runs a frame at the new size before the button rectangles are measured.
            engine.RunFrames(1);
            engine::ScreenLayout layout = engine::ScreenLayout::Current();
            // Pixel y grows upwards here, so the band starts at the height less the band's own: a
            // 120 pixel band on a 1080 pixel screen would start at 960. The half pixel below
            // allows for rounding at both edges.
            const float bandBottom = static_cast<float>(shape.height) - layout.TopBandPixels();
            for (engine::ScreenButton* button : engine.World().FindAll<engine::ScreenButton>()) {
                engine::PixelRect rect = button->RectIn(layout);
                EXPECT_GE(rect.y, bandBottom - 0.5f) << button->GetObject().Name();
                EXPECT_LE(rect.y + rect.height, static_cast<float>(shape.height) + 0.5f);
            }
        }
    }
    // Without a lower bound the test would pass with nothing checked if the name filter matched no
    // scene.
    EXPECT_GE(levels, 6);
}

}  // namespace
