/*
 * Loads, swaps and reloads scenes in an engine that reads a small project from temporary files. A
 * load call only asks for the change, and the swap comes at the end of a frame, so the tests ask,
 * run a frame and then look. Two small components serve as probes: one must survive loads as a
 * single instance, the other keeps moving so that two runs can be compared.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Time.h"
#include "engine/runtime/SceneManager.h"
#include "engine/runtime/StateDump.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

// Keeps the first of its kind alive across loads, as the game's sound and advert managers do.
class Jukebox : public engine::Component {
public:
    // The first instance to claim keeps the place; a later one, such as the copy in Level1 after
    // Boot, is removed along with its claim.
    void Awake() override { GetObject().GetWorld().ClaimSingleton(*this); }
};

// Moves on every pass and from a routine, so a dump shows any difference between two runs.
class Drifter : public engine::Component {
public:
    float speed = 1.0f;
    void Start() override { StartRoutine(Wander()); }
    void Update() override { GetTransform().Translate({speed * engine::Time::DeltaTime(), 0, 0}); }
    // The angle is set from game time rather than added to, swinging between -40 and 40 degrees.
    void FixedUpdate() override {
        GetTransform().SetLocalEulerAngles(
            {0, 0, std::sin(static_cast<float>(engine::Time::Now())) * 40});
    }
    // The wait hands control back on each turn of the endless loop; without it the first step
    // would never return.
    engine::Routine Wander() {
        for (;;) {
            co_await engine::Seconds{0.3};
            GetTransform().Translate({0, 0.1f, 0});
        }
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        // The order here gives the build indices the tests rely on: Boot 0, Level1 1, Level2 2.
        assets.Write("project.json", R"({"scenes": ["Boot", "Level1", "Level2"]})");
        assets.Write("scenes/Boot.json", R"({"objects": [
            {"name": "Sound", "components": [{"type": "Jukebox"}]}]})");
        // The second Jukebox makes a duplicate when this scene follows Boot. The nested Passenger
        // gives the dump a child path to show.
        assets.Write("scenes/Level1.json", R"({"objects": [
            {"name": "Sound", "components": [{"type": "Jukebox"}]},
            {"name": "Mover", "components": [{"type": "Drifter", "speed": 2}],
             "children": [{"name": "Passenger", "position": [0, 1, 0]}]}]})");
        assets.Write("scenes/Level2.json", R"({"objects": [{"name": "Floor"}]})");
    }
    // The component types must be registered before a scene naming them is loaded, so this comes
    // ahead of any load. Each call builds a separate engine over the same files.
    std::unique_ptr<test::TestEngine> MakeEngine() {
        auto made = std::make_unique<test::TestEngine>(assets.Dir());
        made->Registry().AddComponent<Jukebox>("Jukebox");
        made->Registry().AddComponent<Drifter>("Drifter").Field("speed", &Drifter::speed);
        return made;
    }
    test::TempAssets assets;
};

TEST_F(SceneManagerTest, LoadsReplaceTheSceneAtFrameEndAndKeepTheFirstSingleton) {
    auto engine = MakeEngine();
    engine::SceneManager& scenes = engine->Engine().Scenes();
    ASSERT_TRUE(scenes.LoadScene(0));
    engine->RunFrames(1);
    // A Ref rather than a plain pointer, so that it can be asked after the later loads whether the
    // component still exists.
    engine::Ref<Jukebox> first(engine->World().FindFirst<Jukebox>());
    ASSERT_TRUE(first);

    ASSERT_TRUE(scenes.LoadScene("Level1"));
    EXPECT_EQ(scenes.ActiveSceneName(), "Boot") << "the swap waits for the end of the frame";
    engine->RunFrames(1);
    EXPECT_EQ(scenes.ActiveSceneName(), "Level1");
    EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
    // The swap came at the end of the previous frame, so the duplicate gets one more frame to be
    // gone.
    engine->RunFrames(1);
    EXPECT_EQ(engine->World().FindAll<Jukebox>().size(), 1u) << "the level's copy removed itself";
    EXPECT_EQ(engine->World().Singleton<Jukebox>(), first.Get());

    // Level2 has no Jukebox of its own, so one found alive afterwards must have come from Boot.
    ASSERT_TRUE(scenes.LoadScene(2));
    engine->RunFrames(1);
    EXPECT_EQ(engine->World().Find("Mover"), nullptr);
    EXPECT_NE(engine->World().Find("Floor"), nullptr);
    EXPECT_TRUE(first) << "kept across loads";
    EXPECT_TRUE(first->GetObject().KeptAcrossLoads());
}

TEST_F(SceneManagerTest, TheActiveSceneReloadsFromWhereItCame) {
    auto engine = MakeEngine();
    engine::SceneManager& scenes = engine->Engine().Scenes();
    EXPECT_FALSE(scenes.ReloadActiveScene()) << "nothing has been loaded yet";
    assets.Write("elsewhere/Attic.json", R"({"objects": [{"name": "Trunk"}]})");
    struct Case {
        const char* name;
        std::function<engine::Status()> load;
        const char* object;
        const char* scene;
        // Scenes loaded from a file or a text are not in the build list and report -1.
        int index;
    };
    const Case cases[] = {
        {"the build list", [&] { return scenes.LoadScene("Level2"); }, "Floor", "Level2", 2},
        {"a file", [&] { return scenes.LoadSceneFile(assets.Dir() + "/elsewhere/Attic.json"); },
         "Trunk", "Attic", -1},
        {"a text",
         [&] { return scenes.LoadSceneText(R"({"objects": [{"name": "Kite"}]})", "Custom:Kite"); },
         "Kite", "Custom:Kite", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.load());
        engine->RunFrames(1);
        // The number is copied out because the reload destroys this object. A higher one
        // afterwards proves a new object, which an address could not, since memory can be reused.
        const uint64_t before = engine->World().Find(c.object)->Sequence();
        ASSERT_TRUE(scenes.ReloadActiveScene());
        engine->RunFrames(1);
        engine::Object* again = engine->World().Find(c.object);
        ASSERT_NE(again, nullptr);
        EXPECT_GT(again->Sequence(), before) << "built anew";
        EXPECT_EQ(scenes.ActiveSceneName(), c.scene);
        EXPECT_EQ(scenes.ActiveSceneIndex(), c.index);
    }
}

TEST_F(SceneManagerTest, TheSameHeadlessRunTwiceGivesIdenticalDumps) {
    std::string dumps[2];
    // Each turn builds its own engine and drops it before the next, so the runs share only the
    // asset files.
    for (std::string& dump : dumps) {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Engine().Scenes().LoadScene("Level1"));
        engine->RunSeconds(5);
        dump = engine::DumpStateText(engine->Engine());
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    // Two empty dumps would also be equal, so this makes sure the scene was really in them.
    EXPECT_NE(dumps[0].find("\"path\":\"Mover/Passenger\""), std::string::npos);
}

}  // namespace
