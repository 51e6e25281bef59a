/*
 * Checks the text SceneWriter makes from a scene document, both its layout and that it parses back
 * to an equal document. A ComponentRegistry is optional: the first test passes one to fix the
 * order of a component's fields, the others write without it. Each test ends in a round trip, so a
 * change of layout may move keys and line breaks but must not lose or alter a value.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneWriter.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace {

using nlohmann::json;

struct Spinner : engine::Component {
    float speed = 1.0f;
    float axis = 0.0f;
};

TEST(SceneWriterTest, OneEntryPerLineInAFixedKeyOrder) {
    // Keys as a JSON library hands them over: alphabetically.
    const json scene = json::parse(R"({"objects": [
        {"position": [1, 0.5, 0], "name": "Crate", "template": "templates/box"},
        {"name": "Geometry", "children": [
            {"name": "Lid", "components": [{"type": "Spinner", "axis": 2, "speed": 3}]},
            {"name": "Base", "position": [0, -0.7999999999999998, 0]}]}]})");
    engine::ComponentRegistry registry;
    // The parsed document holds axis before speed, so the expected text can only come from the
    // order of registration.
    registry.AddComponent<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("axis", &Spinner::axis);
    const std::string text = engine::SceneWriter(&registry).Write(scene);
    EXPECT_EQ(
        text,
        "{\"objects\": [\n"
        " {\"template\": \"templates/box\", \"name\": \"Crate\", \"position\": [1, 0.5, 0]},\n"
        " {\"name\": \"Geometry\", \"children\": [\n"
        "   {\"name\": \"Lid\", \"components\": [{\"type\": \"Spinner\", \"speed\": 3, "
        "\"axis\": 2}]},\n"
        "   {\"name\": \"Base\", \"position\": [0, -0.7999999999999998, 0]}]}]}\n");
    EXPECT_EQ(json::parse(text), scene);
}

TEST(SceneWriterTest, LongEntriesPutTheirComponentsOnLinesOfTheirOwn) {
    json components = json::array();
    // One component takes about 90 characters, so all four on one line would need over 350.
    for (int i = 0; i < 4; ++i)
        components.push_back({{"type", "MeshRenderer"},
                              {"mesh", "cube"},
                              {"material", "materials/a_rather_long_material_name"}});
    const json scene = {{"objects", {{{"name", "Wide"}, {"components", components}}}}};
    const std::string text = engine::SceneWriter().Write(scene);
    EXPECT_NE(text.find("\"components\": [\n"), std::string::npos) << text;
    // Measures from one newline to the next; a line may pass kLineWidth by up to 20 characters.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        EXPECT_LE(end - start, engine::SceneWriter::kLineWidth + 20) << text;
    EXPECT_EQ(json::parse(text), scene);
}

TEST(SceneWriterTest, WhatItWritesReadsBackAsItWas) {
    // Covers an empty list, escaped quotes and non-ASCII text, entries or children of the wrong
    // type, an extra root key, and a root without objects.
    const json scenes[] = {
        json::parse(R"({"objects": []})"),
        json::parse(R"({"objects": [{"name": "UI", "children": [{"name": "List", "components":
            [{"type": "ScreenButton", "text": "☰ \"quoted\"", "size": [170, 170]}]}]}]})"),
        json::parse(R"({"objects": [{"name": "Odd", "children": []}, 7, {"children": {"a": 1}}],
            "extra": true})"),
        json::parse(R"({"not": "a scene"})"),
    };
    for (const json& scene : scenes)
        EXPECT_EQ(json::parse(engine::SceneWriter().Write(scene)), scene) << scene.dump();
}

}  // namespace
