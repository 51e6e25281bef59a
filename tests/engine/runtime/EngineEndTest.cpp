// How an engine ends: the scene's objects first, then the subsystems, newest first, whether or
// not the engine ends with its process; one that does leaves only its loaded assets to the exit.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Material.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace {

// Notes its end, and whether the object it watches was still there.
class EndNoting : public engine::Subsystem {
public:
    EndNoting(std::vector<std::string>& notes, std::string name) : notes_(notes), name_(name) {}
    ~EndNoting() override {
        notes_.push_back(name_ + (watched ? " sees the object" : " ends after the objects"));
    }

    engine::Ref<engine::Component> watched;

private:
    std::vector<std::string>& notes_;
    std::string name_;
};

class Held : public engine::Component {
public:
    ~Held() override { notes->push_back("object"); }
    std::vector<std::string>* notes = nullptr;
};

TEST(EngineEndTest, ObjectsThenSubsystemsEndAndOnlyTheAssetsAreLeftToTheProcessExit) {
    for (bool endsWithProcess : {false, true}) {
        SCOPED_TRACE(endsWithProcess ? "ends with its process" : "shares its process");
        std::vector<std::string> notes;
        std::weak_ptr<engine::Material> material;
        {
            engine::Engine engine(engine::EngineOptions{QT_TEST_ASSETS_DIR, true, endsWithProcess});
            engine.Registry().AddComponent<Held>("Held");
            Held& held = engine.GetWorld().CreateObject("Holder").AddComponent<Held>();
            held.notes = &notes;
            for (const char* name : {"older", "newer"})
                engine.AddSubsystem(std::make_unique<EndNoting>(notes, name)).watched =
                    engine::Ref<engine::Component>(&held);
            std::shared_ptr<engine::Material> loaded =
                engine.Assets().Load<engine::Material>("materials/cube");
            ASSERT_NE(loaded, nullptr);
            material = loaded;
        }
        const std::vector<std::string> expected = {"object", "newer ends after the objects",
                                                   "older ends after the objects"};
        EXPECT_EQ(notes, expected);
        EXPECT_EQ(material.expired(), !endsWithProcess);
    }
}

}  // namespace
