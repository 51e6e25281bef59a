/*
 * Renders a showcase scene offscreen and looks for each character's own paint inside its box on
 * the screen, standing and crouching. The renderer must be started before the scene is loaded and
 * drawn, and the picture is taken once, after the frames have run. The world that was drawn is
 * then used to work out where each character should be in that picture. The pictures are written
 * to disk only when the environment asks for them.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "toolkit/animation/CharacterModel.h"
#include "toolkit/character/CharacterFixture.h"

namespace {

// The showcase of the four characters, each standing beside itself crouching. Setting
// QT_CHARACTER_SHOTS to a folder writes the pictures there: characters.png facing the viewer and
// characters-side.png turned to the side, as the levels show them (docs/ holds both).
const char* const kShowcase = "tests/toolkit/animation/CharacterShowcase.json";

std::string ReadShowcase() {
    // The showcase lies outside the assets, so its path is taken from the folder above them. A
    // file that cannot be opened gives an empty string.
    std::filesystem::path file =
        std::filesystem::path(QT_TEST_ASSETS_DIR).parent_path() / kShowcase;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CharacterLookTest : public test::CharacterFixture {};

TEST_F(CharacterLookTest, TheFourCharactersShowTheirOwnColoursStandingAndCrouching) {
    auto* renderer = engine.Engine().GetSubsystem<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    // A machine without a graphics context skips the test instead of failing it.
    if (!renderer->StartOffscreen(1170, 540))
        GTEST_SKIP() << "no offscreen GL context here";
    engine::Status status = engine.LoadScene(ReadShowcase(), "CharacterShowcase");
    ASSERT_TRUE(status.Ok()) << status.Message();
    engine.RunFrames(40);
    engine::Image image = renderer->Capture();
    ASSERT_FALSE(image.Empty());
    const char* shots = std::getenv("QT_CHARACTER_SHOTS");
    if (shots) {
        ASSERT_TRUE(
            image.WritePng((std::filesystem::path(shots) / "characters.png").string()).Ok());
    }

    // Each character's signature paint, and how its lit pixels' channels compare.
    struct Signature {
        const char* name;
        bool (*matches)(glm::u8vec4 pixel);
    };
    // The tests compare channels rather than exact colours, because light and shade change the
    // values. A pixel of (200, 60, 60) passes for James and fails the other three.
    const std::vector<Signature> signatures = {
        {"James", [](glm::u8vec4 p) { return p.x > 150 && p.y < 110 && p.z < 110; }},  // red shirt
        {"Grandpa",
         [](glm::u8vec4 p) { return p.y > p.x + 8 && p.y > p.z + 8 && p.y < 200; }},  // vest
        {"Grandma", [](glm::u8vec4 p) { return p.z > p.y + 30 && p.x > p.y + 10; }},  // dress
        {"Dog",
         [](glm::u8vec4 p) { return p.x > 170 && p.y > 100 && p.y < 190 && p.z < 120; }},  // fur
    };
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (const Signature& signature : signatures) {
        // The empty suffix names the standing figure, the other one its crouching twin.
        for (const char* posture : {"", "Crouching"}) {
            std::string name = std::string(signature.name) + posture;
            SCOPED_TRACE(name);
            engine::Object* character = engine.World().Find(name);
            ASSERT_NE(character, nullptr);
            auto* model = character->GetComponentInChildren<toolkit::CharacterModel>();
            ASSERT_NE(model, nullptr);
            // The screen box of the character: its feet, its top and a capsule's width about it.
            glm::vec3 feet = character->GetTransform().Position();
            // Viewport coordinates are fractions of the picture, scaled to pixels in the loop
            // below: 0.5 across a width of 1170 is column 585. Top() follows the posture, so a
            // crouching figure gets a lower box.
            glm::vec2 low(camera->WorldToViewportPoint(feet + glm::vec3(-0.45f, 0.0f, 0.0f)));
            glm::vec2 high(
                camera->WorldToViewportPoint(feet + glm::vec3(0.45f, model->Top(), 0.0f)));
            int matching = 0;
            for (int y = int(low.y * image.height); y <= int(high.y * image.height); ++y)
                for (int x = int(low.x * image.width); x <= int(high.x * image.width); ++x)
                    matching += signature.matches(image.PixelAt(x, y)) ? 1 : 0;
            EXPECT_GT(matching, 150) << "pixels of the character's own paint";
        }
        auto* standing =
            engine.World().Find(signature.name)->GetComponentInChildren<toolkit::CharacterModel>();
        auto* crouching = engine.World()
                              .Find(std::string(signature.name) + "Crouching")
                              ->GetComponentInChildren<toolkit::CharacterModel>();
        EXPECT_LT(crouching->Top(), standing->Top() - 0.1f) << signature.name;
    }

    if (shots) {
        for (toolkit::Character* character : engine.World().FindAll<toolkit::Character>())
            character->GetLocomotion().SetRotation(
                glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
        // The new rotations need a frame to be drawn before the second capture.
        engine.RunFrames(1);
        std::string side = (std::filesystem::path(shots) / "characters-side.png").string();
        ASSERT_TRUE(renderer->Capture().WritePng(side).Ok());
    }
}

}  // namespace
