// The engine builds each registered type's field table the first time a file or the code names
// the type. These tests hold every table the engine, the toolkit and the game register to the one
// built while registering, and show that loading a level leaves the types it does not name
// unbuilt.

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/runtime/EngineComponents.h"
#include "game/GameComponents.h"
#include "game/flow/FlowFixture.h"
#include "support/TempAssets.h"

namespace {

void RegisterEverything(engine::ComponentRegistry& registry) {
    engine::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
}

// The type of what a std::function holds: the same lambda of the same registration has the same.
template <class Function>
const std::type_info& Held(const Function& function) {
    return function ? function.target_type() : typeid(void);
}

TEST(RegisteredTypesTest, EveryTableBuiltOnFirstUseIsTheOneBuiltAtRegistration) {
    engine::ComponentRegistry eager(engine::ComponentRegistry::Tables::AtRegistration);
    RegisterEverything(eager);
    engine::ComponentRegistry lazy;
    RegisterEverything(lazy);
    std::vector<std::string> names = eager.Names();
    ASSERT_EQ(lazy.Names(), names);
    ASSERT_FALSE(names.empty());
    // Found in the reverse of name order: many derived types are met before their bases.
    std::reverse(names.begin(), names.end());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::ComponentTypeRecord& want = *eager.Find(name);
        const engine::ComponentTypeRecord* got = lazy.Find(name);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->type, want.type);
        EXPECT_EQ(got->executionOrder, want.executionOrder);
        EXPECT_EQ(Held(got->addTo), Held(want.addTo));
        EXPECT_EQ(Held(got->create), Held(want.create));
        ASSERT_EQ(got->fields.size(), want.fields.size());
        for (size_t i = 0; i < want.fields.size(); ++i) {
            EXPECT_EQ(got->fields[i].name, want.fields[i].name);
            EXPECT_EQ(Held(got->fields[i].read), Held(want.fields[i].read)) << want.fields[i].name;
            EXPECT_EQ(Held(got->fields[i].write), Held(want.fields[i].write))
                << want.fields[i].name;
        }
        ASSERT_EQ(got->methods.size(), want.methods.size());
        for (const auto& [method, call] : want.methods) {
            auto it = got->methods.find(method);
            ASSERT_NE(it, got->methods.end()) << method;
            EXPECT_EQ(Held(it->second), Held(call)) << method;
        }
    }
}

TEST(RegisteredTypesTest, ALevelRunBuildsOnlyTheTablesOfTheTypesItsFilesName) {
    test::TempAssets data;
    test::FlowEngine engine(data.Dir());
    engine::ComponentRegistry& registry = engine.Registry();
    EXPECT_FALSE(registry.IsBuilt("BoxCollider"));
    EXPECT_FALSE(registry.IsBuilt("LevelManager"));
    engine.Open("Level1");
    engine.RunFrames(2);
    // Named by the level or its templates.
    for (const char* named : {"BoxCollider", "LevelManager", "MovementManager", "Material"})
        EXPECT_TRUE(registry.IsBuilt(named)) << named;
    // The level select's, and a platform that only later levels have.
    for (const char* unnamed : {"LevelSelectManager", "LevelSelectButton", "MovingPlatform_rb"})
        EXPECT_FALSE(registry.IsBuilt(unnamed)) << unnamed;
}

}  // namespace
