/*
 * Loads scenes, templates and data assets from JSON files in a temporary folder through an engine
 * and checks the objects they become. The fixture writes the project and two shared assets, makes
 * the engine and registers the types that the files name. LoadFile writes a scene, asks for it and
 * applies the load if it was accepted; tests then look at the world. A refused scene gives one
 * message with the place of the fault and must leave the world as it was. The asset database keeps
 * what it has read, failures included, until it is cleared.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/runtime/SceneManager.h"
#include "support/TempAssets.h"
#include "support/TestEngine.h"

namespace {

enum class Mode { Idle, Spin, Wobble };

}  // namespace

// A specialization has to stand in a namespace that encloses its template, so the unnamed
// namespace is closed here and opened again below.
template <>
struct engine::EnumNames<Mode> {
    // The order has to follow Mode, since files may give a value by name or by number, and
    // messages list the names in this order.
    static constexpr std::array<std::string_view, 3> names = {"Idle", "Spin", "Wobble"};
};

namespace {

class Catalogue : public engine::DataAsset {
public:
    std::vector<int> levels;
};

class Spinner : public engine::Component {
public:
    float speed = 1.0f;
    int count = 0;
    std::string label;
    glm::vec3 axis{0, 1, 0};
    Mode mode = Mode::Idle;
    engine::Ref<engine::Object> target;
    std::vector<engine::Ref<engine::Object>> targets;
    engine::Ref<Spinner> other;
    engine::TemplateRef prefab;
    // Entries are checked when the scene loads, but a template is built only by a call of Load. A
    // null entry keeps its place in the list.
    std::vector<engine::LazyTemplate> models;
    std::shared_ptr<Catalogue> catalogue;
};

// Positions matter here: Level1 is scene 2 counting from 0, and "Box" stands at index 8, which
// makes it layer 8. "Elsewhere" must stay out of the scenes, since a test expects it to be
// refused.
constexpr const char* kProject = R"({
  "scenes": ["Boot", "Bad", "Level1"],
  "layers": ["Default", "", "", "", "", "", "", "", "Box"]
})";

class SceneLoadTest : public ::testing::Test {
protected:
    // The files are on disk before the engine is given their folder, and the types are registered
    // before a scene or template that names them is loaded.
    SceneLoadTest() {
        assets.Write("project.json", kProject);
        assets.Write("templates/crate.json", R"({
          "name": "Crate", "tag": "Box", "layer": "Box",
          "components": [{"type": "Spinner", "speed": 2, "target": {"object": "./Lid"}}],
          "children": [{"name": "Lid", "position": [0, 1, 0]}]
        })");
        assets.Write("data/catalogue.json", R"({"type": "Catalogue", "levels": [1, 2, 3]})");
        engine = std::make_unique<test::TestEngine>(assets.Dir());
        engine->Registry()
            .AddComponent<Spinner>("Spinner")
            .Field("speed", &Spinner::speed)
            .Field("count", &Spinner::count)
            .Field("label", &Spinner::label)
            .Field("axis", &Spinner::axis)
            .Field("mode", &Spinner::mode)
            .Field("target", &Spinner::target)
            .Field("targets", &Spinner::targets)
            .Field("other", &Spinner::other)
            .Field("prefab", &Spinner::prefab)
            .Field("models", &Spinner::models)
            .Field("catalogue", &Spinner::catalogue);
        engine->Registry().AddAsset<Catalogue>("Catalogue").Field("levels", &Catalogue::levels);
    }

    // LoadScene reads and checks the file; the world changes in ApplyPendingLoad, called here at
    // once so that a test can look at the result without running a frame. A refused scene leaves
    // nothing to apply. The name has to be in the build list: Boot, Bad or Level1.
    engine::Status LoadFile(const std::string& name, const std::string& text) {
        assets.Write("scenes/" + name + ".json", text);
        engine::Status status = engine->Engine().Scenes().LoadScene(name);
        if (status)
            engine->Engine().Scenes().ApplyPendingLoad();
        return status;
    }

    // The order of these two members matters: they are destroyed in reverse, so the engine goes
    // while its folder is still there.
    test::TempAssets assets;
    std::unique_ptr<test::TestEngine> engine;
};

// Speed 2 comes from the template and count 3 from the scene, yet both end up in one component.
// The checks go from merged values to resolved references and then to instances made at run time.
TEST_F(SceneLoadTest, TemplatesMergeOverridesAndResolveTheirOwnReferences) {
    ASSERT_TRUE(LoadFile("Level1", R"({"objects": [
        {"template": "templates/crate", "name": "Crate1", "position": [5, 0, 0],
         "components": [{"type": "Spinner", "count": 3, "mode": "Wobble",
                         "catalogue": "data/catalogue"}],
         "children": [{"name": "Lid", "position": [0, 2, 0]}, {"name": "Extra"}]},
        {"name": "Watcher", "components": [
            {"type": "Spinner", "other": {"object": "Crate1", "component": "Spinner"},
             "prefab": "templates/crate", "target": {"object": "Crate1/Extra"}, "mode": 1}]}
    ]})"))
        << engine->Log().ErrorLines().front();
    engine::World& world = engine->World();
    engine::Object* crate = world.Find("Crate1");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Tag(), "Box");
    EXPECT_EQ(crate->Layer(), 8);
    Spinner* spinner = crate->GetComponent<Spinner>();
    ASSERT_EQ(crate->GetComponents<Spinner>().size(), 1u) << "overrides merge by type";
    EXPECT_EQ(spinner->speed, 2.0f);
    EXPECT_EQ(spinner->count, 3);
    EXPECT_EQ(spinner->mode, Mode::Wobble);
    // Written as "./Lid" in the template, so it follows the instance even though the scene renamed
    // the root from Crate to Crate1.
    EXPECT_EQ(spinner->target.Get(), world.FindPath("Crate1/Lid"));
    EXPECT_EQ(spinner->catalogue->levels, (std::vector<int>{1, 2, 3}));
    // The scene's (0, 2, 0) replaces the template's (0, 1, 0) as the local position instead of
    // adding to it: (5, 0, 0) + (0, 2, 0) = (5, 2, 0).
    EXPECT_EQ(world.FindPath("Crate1/Lid")->GetTransform().Position(), glm::vec3(5, 2, 0));
    EXPECT_NE(world.FindPath("Crate1/Extra"), nullptr);
    Spinner* watcher = world.Find("Watcher")->GetComponent<Spinner>();
    EXPECT_EQ(watcher->other.Get(), spinner);
    EXPECT_EQ(watcher->target.Get(), world.FindPath("Crate1/Extra"));
    EXPECT_EQ(watcher->mode, Mode::Spin) << "an enumeration by its number";
    EXPECT_EQ(engine->Engine().Scenes().ActiveSceneName(), "Level1");
    EXPECT_EQ(engine->Engine().Scenes().ActiveSceneIndex(), 2);

    // Each instance made at run time points at its own parts.
    engine::Object* a = engine::Instantiate(watcher->prefab, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    engine::Object* b = engine::Instantiate(watcher->prefab, &crate->GetTransform());
    ASSERT_TRUE(a && b);
    // Child 0 is the Lid of this very instance. Several crates exist by now, so a lookup by name
    // across the world could give the wrong Lid.
    EXPECT_EQ(a->GetComponent<Spinner>()->target.Get(), &a->GetTransform().Child(0)->GetObject());
    EXPECT_EQ(b->GetComponent<Spinner>()->target.Get(), &b->GetTransform().Child(0)->GetObject());
    EXPECT_EQ(b->Path(), "Crate1/Crate");
}

// The names of the objects a list of references points at, "-" for an empty one.
std::vector<std::string> Names(const std::vector<engine::Ref<engine::Object>>& refs) {
    std::vector<std::string> names;
    for (const auto& ref : refs)
        names.push_back(ref ? ref->Path() : "-");
    return names;
}

struct TemplateOverride {
    const char* what;
    const char* scene;
    // Checks the loaded world; the chest template below is what every case builds on.
    std::function<void(engine::World&)> check;
};

// The cases fix how an entry combines with its template: a field that is given wins, a list of
// references is replaced as a whole, components pair up by type and children by name, and a child
// without a partner is added.
TEST_F(SceneLoadTest, TemplateOverridesComposeBeforeAnythingIsBuilt) {
    // A chest whose spinner points at its own parts, a lid with a handle, and a template that
    // holds a chest of its own.
    assets.Write("templates/chest.json", R"({
      "name": "Chest",
      "components": [{"type": "Spinner", "speed": 2, "target": {"object": "./Lid"},
                      "targets": [{"object": "./Lid"}, {"object": "./Lid/Handle"}]}],
      "children": [{"name": "Lid", "position": [0, 1, 0],
                    "children": [{"name": "Handle", "components": [{"type": "Spinner"}]}]}]
    })");
    // "./Wheel" is written in this file and starts at the cart, while the chest's own "./Lid"
    // starts at Load, the name this entry gives to the chest.
    assets.Write("templates/cart.json", R"({
      "name": "Cart",
      "children": [{"template": "templates/chest", "name": "Load",
                    "components": [{"type": "Spinner", "targets": [{"object": "./Wheel"}]}]},
                   {"name": "Wheel"}]
    })");
    // No extra object stands between the two templates: the chest's root becomes BigChest, so "./"
    // in either file starts at the same object.
    assets.Write("templates/bigchest.json", R"({
      "template": "templates/chest", "name": "BigChest",
      "components": [{"type": "Spinner", "target": {"object": "./Lid/Handle"}}]
    })");
    const TemplateOverride cases[] = {
        {"a list of references replaced by the entry",
         R"({"objects": [{"name": "Shelf"},
            {"template": "templates/chest", "components": [{"type": "Spinner",
              "targets": [{"object": "Shelf"}, {"object": "Chest/Lid"}, null]}]}]})",
         [](engine::World& world) {
             Spinner* spinner = world.Find("Chest")->GetComponent<Spinner>();
             // Three entries replace the template's two instead of following them, and the null
             // stays as an empty reference. "Chest/Lid" in a scene is a path from the scene's
             // roots, unlike "./Lid" in a template.
             EXPECT_EQ(Names(spinner->targets),
                       (std::vector<std::string>{"Shelf", "Chest/Lid", "-"}));
             EXPECT_EQ(spinner->target->Path(), "Chest/Lid") << "the template's own field stays";
         }},
        {"a component merged by type keeps the template's other fields",
         R"({"objects": [{"template": "templates/chest", "components": [
            {"type": "Spinner", "count": 3}, {"type": "Spinner", "label": "lid"}]}]})",
         [](engine::World& world) {
             auto spinners = world.Find("Chest")->GetComponents<Spinner>();
             ASSERT_EQ(spinners.size(), 1u) << "both entries merge into the template's one";
             EXPECT_EQ(spinners[0]->speed, 2.0f);
             EXPECT_EQ(spinners[0]->count, 3);
             EXPECT_EQ(spinners[0]->label, "lid");
             EXPECT_EQ(Names(spinners[0]->targets),
                       (std::vector<std::string>{"Chest/Lid", "Chest/Lid/Handle"}));
         }},
        {"nested children merge by name, new ones are added",
         R"({"objects": [{"template": "templates/chest", "children": [
            {"name": "Lid", "position": [0, 3, 0], "children": [
              {"name": "Handle", "components": [{"type": "Spinner", "speed": 5}]},
              {"name": "Hinge"}]},
            {"name": "Key"}]}]})",
         [](engine::World& world) {
             engine::Object* chest = world.Find("Chest");
             // Lid and Key: the scene's Lid merged into the template's one instead of becoming a
             // second child of that name.
             ASSERT_EQ(chest->GetTransform().ChildCount(), 2u);
             EXPECT_EQ(world.FindPath("Chest/Lid")->GetTransform().LocalPosition(),
                       glm::vec3(0, 3, 0));
             engine::Object* handle = world.FindPath("Chest/Lid/Handle");
             ASSERT_EQ(handle->GetComponents<Spinner>().size(), 1u);
             EXPECT_EQ(handle->GetComponent<Spinner>()->speed, 5.0f);
             EXPECT_NE(world.FindPath("Chest/Lid/Hinge"), nullptr);
             EXPECT_NE(world.FindPath("Chest/Key"), nullptr);
         }},
        {"an overridden reference is the only one resolved",
         R"({"objects": [{"name": "Other"},
            {"template": "templates/chest", "components": [
              {"type": "Spinner", "target": {"object": "Other"}}]}]})",
         [](engine::World& world) {
             EXPECT_EQ(world.Find("Chest")->GetComponent<Spinner>()->target.Get(),
                       world.Find("Other"));
         }},
        {"a template inside a template: each \"./\" starts at the template it was written in",
         R"({"objects": [{"template": "templates/cart"}, {"template": "templates/cart"}]})",
         [](engine::World& world) {
             std::vector<engine::Object*> carts;
             // Both roots are called Cart, so a search by name could not tell them apart; walking
             // the roots can.
             for (engine::Transform* root : world.RootTransforms())
                 carts.push_back(&root->GetObject());
             ASSERT_EQ(carts.size(), 2u);
             for (engine::Object* cart : carts) {
                 Spinner* spinner =
                     cart->GetTransform().Child(0)->GetObject().GetComponent<Spinner>();
                 ASSERT_EQ(spinner->targets.size(), 1u);
                 EXPECT_EQ(spinner->targets[0].Get(), &cart->GetTransform().Child(1)->GetObject());
                 // The target is the Lid, its parent is Load and the parent of that is the cart,
                 // so the Lid belongs to this cart and not to the other one.
                 EXPECT_EQ(spinner->target->GetTransform().Parent()->Parent(),
                           &cart->GetTransform());
             }
         }},
        {"a template made from another one keeps one root for both",
         R"({"objects": [{"template": "templates/bigchest"}]})",
         [](engine::World& world) {
             Spinner* spinner = world.Find("BigChest")->GetComponent<Spinner>();
             EXPECT_EQ(spinner->target->Path(), "BigChest/Lid/Handle");
             EXPECT_EQ(Names(spinner->targets),
                       (std::vector<std::string>{"BigChest/Lid", "BigChest/Lid/Handle"}));
         }},
    };
    // Level1 is written anew in each round, and its world replaces the one before, so a check may
    // search by name without meeting older objects. The templates stay as written above.
    for (const TemplateOverride& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadFile("Level1", c.scene)) << engine->Log().ErrorLines().back();
        c.check(engine->World());
    }

    // Made at run time, every instance points into itself, and nothing is read twice.
    ASSERT_TRUE(LoadFile("Level1", R"({"objects": [{"name": "Holder", "components": [
        {"type": "Spinner", "prefab": "templates/cart"}]}]})"));
    engine::TemplateRef cart = engine->World().Find("Holder")->GetComponent<Spinner>()->prefab;
    engine::Object* a = engine::Instantiate(cart);
    engine::Object* b = engine::Instantiate(cart);
    ASSERT_TRUE(a && b);
    // Child 0 is Load and child 1 is Wheel, as in the file. A reference resolved once for the
    // shared template would point both carts at the same Wheel.
    for (engine::Object* instance : {a, b}) {
        Spinner* spinner = instance->GetTransform().Child(0)->GetObject().GetComponent<Spinner>();
        EXPECT_EQ(spinner->targets[0].Get(), &instance->GetTransform().Child(1)->GetObject());
    }
}

// A JSON pointer picks one entry of a loaded template, which is then built with its children as if
// it were a template itself. Faults elsewhere do not matter: Broken has a bad speed, yet the
// Figure beside it is made.
TEST_F(SceneLoadTest, AnEntryInsideATemplateIsInstantiatedAloneWhereItStands) {
    // A stand holding a figure, which holds a base: the figure alone is wanted.
    assets.Write("templates/stand.json", R"({
      "name": "Stand",
      "components": [{"type": "Spinner", "label": "stand"}],
      "children": [
        {"name": "Sign"},
        {"name": "Figure", "position": [0, 2, 0],
         "components": [{"type": "Spinner", "label": "figure", "target": {"object": "./Base"}}],
         "children": [{"name": "Base"}]},
        {"name": "Broken", "components": [{"type": "Spinner", "speed": "fast"}]}
      ]
    })");
    // Loading succeeds although Broken has a speed of "fast": field values are read when an entry
    // is instantiated, not when the template is loaded.
    engine::TemplateRef stand = engine->Engine().Assets().LoadTemplate("templates/stand");
    ASSERT_TRUE(stand);
    engine::Object& holder = engine->World().CreateObject("Holder");
    using Pointer = nlohmann::json::json_pointer;
    // /children/1 is the second child, Figure. It lands directly under the holder, with no Stand
    // in between, and keeps the position its entry gives.
    engine::Object* figure =
        engine::Instantiate(stand, Pointer("/children/1"), &holder.GetTransform());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Path(), "Holder/Figure");
    EXPECT_EQ(figure->GetTransform().LocalPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(figure->GetComponent<Spinner>()->label, "figure");
    EXPECT_EQ(figure->GetComponent<Spinner>()->target.Get(),
              &figure->GetTransform().Child(0)->GetObject())
        << "its \"./\" paths start at the entry";
    EXPECT_EQ(stand->root["children"][1]["name"], "Figure") << "the template is left as it was";

    struct Case {
        const char* part;
        const char* message;
    };
    // Children 0 to 2 exist, so 3 is past the end; an index with a leading zero such as 01 is not
    // valid in a JSON pointer; /name/0 steps into a text; and /child is no key of the root. These
    // messages are placed at the deepest part that was found, which is the root for /child. The
    // first row does find its entry and fails later, on the value.
    const Case cases[] = {
        {"/children/2",
         R"(assets/templates/stand.json /children/2/components/0/speed: expected a number, got "fast")"},
        {"/children/3",
         R"(assets/templates/stand.json /children: no entry /children/3 in template "templates/stand")"},
        {"/children/01",
         R"(assets/templates/stand.json /children: no entry /children/01 in template "templates/stand")"},
        {"/name/0",
         R"(assets/templates/stand.json /name: no entry /name/0 in template "templates/stand")"},
        {"/child",
         R"(assets/templates/stand.json /: no entry /child in template "templates/stand")"},
    };
    const size_t objects = engine->World().ObjectCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        engine->Log().Clear();
        EXPECT_EQ(engine::Instantiate(stand, Pointer(c.part), nullptr), nullptr);
        ASSERT_EQ(engine->Log().ErrorLines().size(), 1u);
        // Instantiate gives just a null pointer on failure, so the reason has to be found in the
        // log, which is cleared for each row to hold one line.
        EXPECT_NE(engine->Log().ErrorLines()[0].find(c.message), std::string::npos)
            << engine->Log().ErrorLines()[0];
    }
    // The count is compared after a frame has run, so an object whose removal waits for the frame
    // is not taken for a leftover.
    engine->RunFrames(1);
    EXPECT_EQ(engine->World().ObjectCount(), objects) << "nothing of a failed instance is left";
}

// After a merge one object holds values from two files, and the message must lead to the file
// where the bad one stands. Indexes count within that file's own lists: "Chest/Box" is targets/1
// of the scene entry.
TEST_F(SceneLoadTest, ErrorsNameTheFileTheValueWasWrittenIn) {
    assets.Write("templates/chest.json", R"({
      "name": "Chest",
      "components": [{"type": "Spinner", "speed": "fast"}],
      "children": [{"name": "Lid"}]
    })");
    struct Case {
        const char* what;
        const char* scene;
        const char* message;
    };
    // The template's speed of "fast" is still there in the second and third rows, so they also fix
    // which fault is reported first: the child's position and the unknown field come before it.
    // The last two rows set speed to 1 to get past it and reach the references. In the final row
    // "./" has no template to start from, as it is written in the scene.
    const Case cases[] = {
        {"a bad value of the template", R"({"objects": [{"template": "templates/chest"}]})",
         R"(assets/templates/chest.json /components/0/speed: expected a number, got "fast")"},
        {"a bad value of the entry over it",
         R"({"objects": [{"template": "templates/chest", "children": [{"name": "Lid",
            "position": [0, "up", 0]}]}]})",
         R"(assets/scenes/Bad.json /objects/0/children/0/position/1: expected a number, got "up")"},
        {"an unknown field in the entry over it",
         R"({"objects": [{"template": "templates/chest", "components": [{"type": "Spinner",
            "sped": 1}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/sped: unknown field "sped" of Spinner)"},
        {"a reference of the entry over it",
         R"({"objects": [{"template": "templates/chest", "components": [{"type": "Spinner",
            "speed": 1, "targets": [{"object": "Chest/Lid"}, {"object": "Chest/Box"}]}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/targets/1: no object "Chest/Box" in the scene)"},
        {"\"./\" outside a template",
         R"({"objects": [{"template": "templates/chest", "components": [{"type": "Spinner",
            "speed": 1, "target": {"object": "./Lid"}}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/target: no object "./Lid" in the scene)"},
    };
    ASSERT_TRUE(LoadFile("Boot", R"({"objects": [{"name": "Survivor"}]})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Status status = LoadFile("Bad", c.scene);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.Message(), c.message);
        EXPECT_EQ(engine->World().ObjectCount(), 1u) << "nothing half-loaded";
    }
    // A value the entry replaces is never read, so the template's bad speed goes unnoticed here.
    EXPECT_TRUE(LoadFile("Level1", R"({"objects": [{"template": "templates/chest",
        "components": [{"type": "Spinner", "speed": 3}]}]})"));
}

struct BadScene {
    const char* what;
    const char* text;
    const char* message;
};

// The rows run while Boot is the active scene. A load has to fail as a whole before the world is
// touched, so a reference that resolves to nothing leaves as little behind as malformed text does.
TEST_F(SceneLoadTest, BadScenesFailWithOneMessageAndLeaveNothingBehind) {
    ASSERT_TRUE(LoadFile("Boot", R"({"objects": [{"name": "Survivor"}]})"));
    const BadScene cases[] = {
        {"unknown component type",
         R"({"objects": [{"name": "A", "components": [{"type": "Spiner"}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/type: unknown component type "Spiner")"},
        {"unknown field", R"({"objects": [{"components": [{"type": "Spinner", "sped": 2}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/sped: unknown field "sped" of Spinner)"},
        {"wrong type",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Spinner", "speed": "4"}]}]})",
         R"(assets/scenes/Bad.json /objects/1/components/0/speed: expected a number, got "4")"},
        {"reference to nothing",
         R"({"objects": [{"components": [{"type": "Spinner", "target": {"object": "Nope/A"}}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/target: no object "Nope/A" in the scene)"},
        {"component the object lacks",
         R"({"objects": [{"name": "A"}, {"components": [{"type": "Spinner", "other": {"object": "A", "component": "Spinner"}}]}]})",
         R"(assets/scenes/Bad.json /objects/1/components/0/other: object "A" has no Spinner)"},
        {"missing template", R"({"objects": [{"template": "templates/missing"}]})",
         R"(assets/scenes/Bad.json /objects/0/template: no template "templates/missing" (assets/templates/missing.json))"},
        {"missing asset",
         R"({"objects": [{"components": [{"type": "Spinner", "catalogue": "data/none"}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/catalogue: no asset "data/none" (assets/data/none.json))"},
        {"bad value deep in a child",
         R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"position": [1, 2]}]}]})",
         R"(assets/scenes/Bad.json /objects/0/children/1/position: expected a list of 3 numbers, got [1,2])"},
        {"unknown enum name",
         R"({"objects": [{"components": [{"type": "Spinner", "mode": "Fast"}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/mode: unknown value "Fast" (one of Idle, Spin, Wobble))"},
        {"enumeration number past its last value",
         R"({"objects": [{"components": [{"type": "Spinner", "mode": 3}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/mode: value 3 is out of range (0..2: Idle, Spin, Wobble))"},
        {"negative enumeration number",
         R"({"objects": [{"components": [{"type": "Spinner", "mode": -1}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/mode: value -1 is out of range (0..2: Idle, Spin, Wobble))"},
        {"mesh past the mesh table",
         R"({"objects": [{"components": [{"type": "MeshRenderer", "mesh": 99}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/mesh: value 99 is out of range (0..4: cube, sphere, capsule, cylinder, quad))"},
        {"a position past the range of a float", R"({"objects": [{"position": [1e39, 0, 0]}]})",
         R"(assets/scenes/Bad.json /objects/0/position/0: expected a number within the range of a float, got 1e+39)"},
        {"a float field past its range",
         R"({"objects": [{"components": [{"type": "Spinner", "speed": -1e39}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/speed: expected a number within the range of a float, got -1e+39)"},
        {"an integer field past its range",
         R"({"objects": [{"components": [{"type": "Spinner", "count": 10000000000}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/count: expected an integer from -2147483648 to 2147483647, got 10000000000)"},
        {"a layer that would wrap around to 8", R"({"objects": [{"layer": 4294967304}]})",
         R"(assets/scenes/Bad.json /objects/0/layer: expected a layer name or 0..31, got 4294967304)"},
        {"a data asset named as a template", R"({"objects": [{"template": "data/catalogue"}]})",
         R"(assets/scenes/Bad.json /objects/0/template: "data/catalogue" is a data asset (assets/data/catalogue.json), not a template)"},
        {"a template named as a data asset",
         R"({"objects": [{"components": [{"type": "Spinner", "catalogue": "templates/crate"}]}]})",
         R"(assets/scenes/Bad.json /objects/0/components/0/catalogue: "templates/crate" is not a data asset (assets/templates/crate.json has no "type"))"},
        {"unknown layer", R"({"objects": [{"layer": "Water"}]})",
         R"(assets/scenes/Bad.json /objects/0/layer: unknown layer "Water")"},
        {"unknown key", R"({"objects": [{"nmae": "A"}]})",
         R"(assets/scenes/Bad.json /objects/0/nmae: unknown key "nmae")"},
        {"not a scene", R"([1, 2])",
         R"(assets/scenes/Bad.json /: expected {"objects": [...]}, got [1,2])"},
        {"malformed JSON", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
         "assets/scenes/Bad.json: malformed JSON at line 2, column 16: syntax error while parsing "
         "object key - unexpected ','; expected string literal"},
    };
    size_t objectsBefore = engine->World().ObjectCount();
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Status status = LoadFile("Bad", c.text);
        ASSERT_FALSE(status);
        EXPECT_EQ(status.Message(), c.message);
        // LoadFile applies nothing after a failure, so a load left pending would not show in the
        // world yet and has to be asked for.
        EXPECT_FALSE(engine->Engine().Scenes().LoadPending());
        EXPECT_EQ(engine->World().ObjectCount(), objectsBefore) << "nothing half-loaded";
        EXPECT_EQ(engine->Engine().Scenes().ActiveSceneName(), "Boot");
    }
    EXPECT_NE(engine->World().Find("Survivor"), nullptr);

    // No file of this name was written either, yet the message speaks of the build list, so that
    // is checked first.
    engine::Status outside = engine->Engine().Scenes().LoadScene("Elsewhere");
    EXPECT_EQ(outside.Message(),
              R"(scene "Elsewhere" is not in the build list of assets/project.json)");
    // The scene's own entry is in order, so the message points into loop.json, at the entry that
    // leads back to its own file.
    assets.Write("templates/loop.json",
                 R"({"name": "Loop", "children": [{"template": "templates/loop"}]})");
    EXPECT_EQ(
        LoadFile("Bad", R"({"objects": [{"template": "templates/loop"}]})").Message(),
        R"(assets/templates/loop.json /children/0/template: template "templates/loop" contains itself)");
}

std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// `depth` generations of children, each one the only child of the one before, around `inner`.
std::string Generations(int depth, const std::string& inner) {
    // Brackets opened in the first loop are closed in the second. Generations(2, X) puts X two
    // generations below the outermost object, and each generation costs two levels of JSON
    // nesting, an object and a list. A depth of 0 gives the inner text alone.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "G", "children": [)";
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += "]}";
    return text;
}

TEST_F(SceneLoadTest, TreesAndTemplatesDeeperThanTheLimitsAreRefused) {
    // Each file keeps within the JSON nesting limit; together they would not.
    assets.Write("templates/tall.json", Generations(20, R"({"name": "Top"})"));
    // The root of tall sits 15 generations below the outermost object, and 17 more make 32, the
    // last one allowed; the children list there would start number 33. The files nest 41 and 33
    // levels of JSON, both within 64, so the limit on generations is what answers.
    EXPECT_EQ(LoadFile("Bad", R"({"objects": [)" +
                                  Generations(15, R"({"template": "templates/tall"})") + "]}")
                  .Message(),
              "assets/templates/tall.json " + Repeat("/children/0", 17) +
                  "/children: children nested more than 32 generations deep, templates included");
    // t0 to t15 are 16 templates inside one another, and t15 asks for a 17th, so the message
    // stands in t15.json. The file of t16 names a t17 that does not exist; the limit has to answer
    // before that gap is reached.
    for (int i = 0; i <= 16; ++i)
        assets.Write("templates/t" + std::to_string(i) + ".json",
                     R"({"name": "T", "children": [{"template": "templates/t)" +
                         std::to_string(i + 1) + R"("}]})");
    EXPECT_EQ(LoadFile("Bad", R"({"objects": [{"template": "templates/t0"}]})").Message(),
              R"(assets/templates/t15.json /children/0/template: templates nested more than 16 )"
              R"(deep ("templates/t0" holds the outermost))");
    // With ".json" the name has 261 characters, past the 255 that common file systems allow. That
    // refusal is reported as such, with the full path, and not as a missing template.
    const std::string longName = "templates/" + std::string(256, 'x');
    EXPECT_EQ(LoadFile("Bad", R"({"objects": [{"template": ")" + longName + R"("}]})").Message(),
              "assets/scenes/Bad.json /objects/0/template: " + assets.Dir() + "/" + longName +
                  ".json: cannot open the file: File name too long");
    // Right at the limit: 12 generations in the scene and 20 in tall put Top 32 below the
    // outermost object, which is accepted.
    EXPECT_TRUE(
        LoadFile("Level1",
                 R"({"objects": [)" + Generations(12, R"({"template": "templates/tall"})") + "]}"));
}

TEST_F(SceneLoadTest, DataAssetsLoadOnceAndReportBadFields) {
    engine::AssetDatabase& database = engine->Engine().Assets();
    auto first = database.Load<Catalogue>("data/catalogue");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, database.Load<Catalogue>("data/catalogue"));
    assets.Write("data/broken.json", R"({"type": "Catalogue", "levels": [1, "two"]})");
    // Called without a string for the message, Load says it in the log. The first level is fine,
    // but one bad element makes the whole asset null.
    EXPECT_EQ(database.Load<Catalogue>("data/broken"), nullptr);
    EXPECT_EQ(engine->Log().ErrorLines(),
              (std::vector<std::string>{
                  R"(assets/data/broken.json /levels/1: expected an integer, got "two")"}));
}

// A file asset read by a loader of its own: a note is its text, unless the text is "bad".
struct Note {
    std::string text;
};

// Describes one kind of asset so that a single test body can run for all of them. Results become
// pointers to const void, which is enough to compare identity and null.
struct AssetKind {
    const char* what;
    // The file of an asset path, and what it holds when it loads and when it fails.
    std::string (*file)(const std::string& path);
    const char* good;
    const char* bad;
    // The answer for `path`: the asset or null, the message into `error` when given.
    std::function<std::shared_ptr<const void>(engine::AssetDatabase&, const std::string& path,
                                              std::string* error)>
        load;
    // What a failure says for the path "x/bad".
    const char* message;
};

// A row writes a good and a bad file and swaps their contents while the database holds the first
// answers. Before the final Clear it must repeat those answers, afterwards it must give the new
// ones. A message goes to the caller's string if there is one and to the log otherwise.
TEST_F(SceneLoadTest, EveryKindOfAssetIsReadOnceAndAFailureIsSaidToEveryCaller) {
    engine::AssetDatabase& database = engine->Engine().Assets();
    // Registered by type and extension: LoadFile<Note> for "x/good" reads x/good.txt through this
    // function. A null result with a text in error is how the loader reports failure.
    database.RegisterLoader<Note>(
        ".txt", [](const std::string& file, std::string& error) -> std::shared_ptr<Note> {
            std::ifstream in(file);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            if (text == "bad") {
                error = "a bad note";
                return nullptr;
            }
            return std::make_shared<Note>(Note{text});
        });
    const AssetKind kinds[] = {
        {"a data asset", [](const std::string& path) { return path + ".json"; },
         R"({"type": "Catalogue", "levels": [4]})", R"({"type": "Catalogue", "levels": "x"})",
         [](engine::AssetDatabase& db, const std::string& path, std::string* error) {
             return std::shared_ptr<const void>(db.LoadData(path, error));
         },
         "assets/x/bad.json /levels: expected a list, got \"x\""},
        {"a template", [](const std::string& path) { return path + ".json"; }, R"({"name": "Box"})",
         R"({"type": "Catalogue"})",
         [](engine::AssetDatabase& db, const std::string& path, std::string* error) {
             return std::shared_ptr<const void>(db.LoadTemplate(path, error));
         },
         "\"x/bad\" is a data asset (assets/x/bad.json), not a template"},
        {"a file through its loader", [](const std::string& path) { return path + ".txt"; },
         "hello", "bad",
         [](engine::AssetDatabase& db, const std::string& path, std::string* error) {
             return std::shared_ptr<const void>(db.LoadFile<Note>(path, error));
         },
         "a bad note"},
    };
    for (const AssetKind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // The first two rows share x/good.json and x/bad.json, so answers and log lines kept from
        // the row before have to go.
        database.Clear();
        engine->Log().Clear();
        assets.Write(kind.file("x/good"), kind.good);
        assets.Write(kind.file("x/bad"), kind.bad);

        std::shared_ptr<const void> good = kind.load(database, "x/good", nullptr);
        ASSERT_NE(good, nullptr);
        // Read once: a later change to the file is not seen until the cache is cleared.
        assets.Write(kind.file("x/good"), kind.bad);
        EXPECT_EQ(kind.load(database, "x/good", nullptr), good);

        std::string error;
        EXPECT_EQ(kind.load(database, "x/bad", &error), nullptr);
        EXPECT_EQ(error, kind.message);
        EXPECT_TRUE(engine->Log().ErrorLines().empty()) << "said to the caller who asked";
        assets.Write(kind.file("x/bad"), kind.good);
        EXPECT_EQ(kind.load(database, "x/bad", nullptr), nullptr) << "the failure is kept";
        // One line, from the last call alone: the call before it passed a string, and this one
        // repeats the kept message although the file is good by now.
        EXPECT_EQ(engine->Log().ErrorLines(), std::vector<std::string>{kind.message});

        database.Clear();
        EXPECT_EQ(kind.load(database, "x/good", nullptr), nullptr);
        EXPECT_NE(kind.load(database, "x/bad", nullptr), nullptr);
    }
}

// CheckTemplate tells whether a file is a template and what its root is called, without building
// it. The test holds it to the answers of a real load and follows a lazy entry from the scene that
// names it to its first Load.
TEST_F(SceneLoadTest, ATemplateCheckedBeforeItIsBuiltSaysWhatALoadWouldSay) {
    struct Case {
        const char* what;
        const char* text;  // null: no file
        const char* name;
        // Empty: the file is a template.
        std::string error;
    };
    // A repeated key takes its last value, as in a full parse, so "B" wins over "A". A name read
    // early does not settle the matter: in the malformed rows "A" stands before the fault at
    // column 14 or 39, and the check still fails with the parser's message.
    const Case cases[] = {
        {"named", R"({"name": "Box", "components": [{"type": "Spinner", "speed": 2}]})", "Box", ""},
        {"a later name wins, a child's does not count",
         R"({"name": "A", "children": [{"name": "Inner"}], "name": "B"})", "B", ""},
        {"no name", R"({"children": [{"name": "Inner"}]})", "", ""},
        {"a name that is not a text", R"({"name": 5})", "", ""},
        {"no file", nullptr, "", R"(no template "x/t" (assets/x/t.json))"},
        {"malformed", R"({"name": "A",, })", "",
         "assets/x/t.json: malformed JSON at line 1, column 14: syntax error while parsing object "
         "key - unexpected ','; expected string literal"},
        {"malformed deep inside", R"({"name": "A", "children": [{"name": "\x"}]})", "",
         R"(assets/x/t.json: malformed JSON at line 1, column 39: syntax error while parsing value - invalid string: forbidden character after backslash; last read: '"\x')"},
        {"a data asset", R"({"type": "Catalogue", "levels": []})", "",
         R"("x/t" is a data asset (assets/x/t.json), not a template)"},
        {"not an object", R"(["A"])", "", "assets/x/t.json /: expected one object entry"},
    };
    engine::AssetDatabase& database = engine->Engine().Assets();
    const std::string field = "assets/scenes/Bad.json /objects/0/components/0/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database.Clear();
        engine->Log().Clear();
        if (c.text) {
            assets.Write("x/t.json", c.text);
        } else {
            // An earlier row has written this file. remove does not mind one that is already gone.
            std::filesystem::remove(assets.Dir() + "/x/t.json");
        }
        std::string error;
        // An optional, because an empty name is a valid answer: no value means failure, and ""
        // means a template without a usable name.
        std::optional<std::string> name = database.CheckTemplate("x/t", &error);
        if (!c.error.empty()) {
            EXPECT_FALSE(name);
            EXPECT_EQ(error, c.error);
            // The failure is kept for a load, and it is what a load of its own says.
            std::string loadError;
            // This load meets the failure kept by the check; the next one, after Clear, has to
            // read the file itself. Equal messages show that both ways judge a file alike.
            EXPECT_EQ(database.LoadTemplate("x/t", &loadError), nullptr);
            EXPECT_EQ(loadError, c.error);
            database.Clear();
            EXPECT_EQ(database.LoadTemplate("x/t", &loadError), nullptr);
            EXPECT_EQ(loadError, c.error);
            // In a scene it lands where a template field's failure lands.
            database.Clear();
            // The crate is a sound template, so the failure is placed at the second entry,
            // models/1. The prefab scene after it runs without a Clear and must give the same
            // words.
            EXPECT_EQ(LoadFile("Bad", R"({"objects": [{"components": [{"type": "Spinner",
                                          "models": ["templates/crate", "x/t"]}]}]})")
                          .Message(),
                      field + "models/1: " + c.error);
            EXPECT_EQ(LoadFile("Bad", R"({"objects": [{"components": [{"type": "Spinner",
                                          "prefab": "x/t"}]}]})")
                          .Message(),
                      field + "prefab: " + c.error);
            EXPECT_TRUE(engine->Log().ErrorLines().empty()) << "said to the callers who asked";
            continue;
        }
        ASSERT_TRUE(name) << error;
        EXPECT_EQ(*name, c.name);
        EXPECT_FALSE(database.TemplateBuilt("x/t"));
        // Loading a scene that names the template must not build it. The null beside it becomes an
        // empty entry instead of being dropped, hence two models.
        ASSERT_TRUE(LoadFile("Level1", R"({"objects": [{"name": "S", "components": [
            {"type": "Spinner", "models": ["x/t", null]}]}]})"));
        Spinner* spinner = engine->World().Find("S")->GetComponent<Spinner>();
        ASSERT_EQ(spinner->models.size(), 2u);
        EXPECT_EQ(spinner->models[0].Name(), c.name);
        EXPECT_FALSE(spinner->models[1]);
        EXPECT_FALSE(database.TemplateBuilt("x/t")) << "a scene naming it does not build it";

        // Built from the text that was checked, once, and shared with every other load.
        assets.Write("x/t.json", R"({"name": "Changed since"})");
        // The file says "Changed since" by now, yet the template has to come from the text that
        // was checked; otherwise the name given earlier and the object built later could disagree.
        engine::TemplateRef built = spinner->models[0].Load();
        ASSERT_NE(built, nullptr);
        EXPECT_TRUE(database.TemplateBuilt("x/t"));
        EXPECT_EQ(built->root, nlohmann::json::parse(c.text));
        EXPECT_EQ(built->file, "assets/x/t.json");
        // The same pointer, so a direct load shares what the lazy entry built, and a check made
        // after building still gives the old name.
        EXPECT_EQ(database.LoadTemplate("x/t"), built);
        EXPECT_EQ(database.CheckTemplate("x/t"), std::optional<std::string>(c.name));
        // An empty entry loads as null and is no error, so the log stays empty.
        EXPECT_EQ(spinner->models[1].Load(), nullptr);
        EXPECT_TRUE(engine->Log().ErrorLines().empty());
    }
}

}  // namespace
