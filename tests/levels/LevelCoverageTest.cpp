// Every mechanism and control the game registers stands in at least two levels of the build list,
// so none ships unused and none is met only once.
//
// Which registered types count is read from the game's own grouping of its registrations: what
// the mechanisms register (platforms, relays, no-entry regions, contact filters, the remover),
// what the controls register (every button and the symbol's marker), the follow cameras and the
// motion helpers that sit beside the player's sensors. Everything else the game registers is
// not a piece of a puzzle: the level and movement managers, the gate, the reset and sky planes,
// the look, the screen, the menus, the editor and the services, which every level (or no level)
// has by its templates. Types of these groups that the templates give every level (the camera's
// fitter, the player's foot and capsule volumes) are counted too; they pass by being everywhere.
// Each level is loaded as the game loads it, templates and all, and its objects' components are
// named through the registry, so a type counts wherever it comes from.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Project.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/camera/CameraComponents.h"
#include "game/controls/ButtonObjectComponents.h"
#include "game/mechanisms/MechanismComponents.h"
#include "game/player/PlayerComponents.h"
#include "game/support/GameInstall.h"
#include "levels/ShippedLevels.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

// Placed so far in one level only (or none); each is given its second level among the last
// levels of the catalogue, and leaves this set when it has it. A type named here that already
// stands in two levels fails the test, so the set can only shrink.
const std::set<std::string> kStillToBePlaced = {};

// The names one registration group adds, registered on its own.
std::set<std::string> GroupNames(const std::function<void(engine::ComponentRegistry&)>& group) {
    engine::ComponentRegistry registry;
    group(registry);
    std::vector<std::string> names = registry.Names();
    return {names.begin(), names.end()};
}

std::set<std::string> PuzzlePieceTypes() {
    std::set<std::string> pieces;
    for (const auto& group : std::vector<std::function<void(engine::ComponentRegistry&)>>{
             game::RegisterMechanismComponents, game::RegisterButtonObjectComponents,
             game::RegisterCameraComponents, game::RegisterPlayerSensorComponents})
        pieces.merge(GroupNames(group));
    return pieces;
}

// The registered names of every component in the level, as loaded.
std::set<std::string> TypesIn(const std::string& scene) {
    std::set<std::string> types;
    test::VisitLevelObjects(scene, [&types](const engine::Object& object) {
        for (const auto& component : object.Components())
            types.insert(component->TypeName());
    });
    return types;
}

TEST(LevelCoverageTest, EveryMechanismAndControlStandsInAtLeastTwoLevels) {
    const std::set<std::string> pieces = PuzzlePieceTypes();
    ASSERT_FALSE(pieces.empty());
    for (const std::string& name : kStillToBePlaced)
        EXPECT_TRUE(pieces.contains(name)) << name << " is not a registered mechanism or control";

    const std::vector<std::string> levels = test::BuildListLevels();
    ASSERT_FALSE(levels.empty());
    std::map<std::string, std::vector<std::string>> placed;
    for (const std::string& level : levels)
        for (const std::string& type : TypesIn(level))
            if (pieces.contains(type))
                placed[type].push_back(level);

    for (const std::string& type : pieces) {
        const std::vector<std::string>& where = placed[type];
        std::string list;
        for (const std::string& level : where)
            list += " " + level;
        if (kStillToBePlaced.contains(type))
            EXPECT_LT(where.size(), 2u) << type << " now stands in" << list
                                        << ": take it out of the still-to-be-placed set";
        else
            EXPECT_GE(where.size(), 2u)
                << type << " stands in " << where.size() << " level(s) of the build list:" << list;
    }
}

}  // namespace
