/*
 * Judges a running engine from outside: one check searches its state dump for numbers that are not
 * finite, the other times how long each player character has been out of a box. Check returns the
 * first problem it meets as text. SceneChanged builds the box and empties the timers, so it has to
 * run again after a scene load and before the next Check. The timers live between calls, so a lost
 * character only shows up when Check is called repeatedly.
 */
#include "StateChecks.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "game/editor/EditorView.h"
#include "game/player/MyPlayerCharacter.h"

namespace soak {
namespace {

std::string Text(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// The JSON pointer of the first number in `value` that is not finite, or empty. Walked with a
// stack of its own: a dump is wide, not deep, but the walk need not care.
std::string FirstNonFinite(const nlohmann::json& value) {
    struct Place {
        const nlohmann::json* value;
        std::string pointer;
    };
    std::vector<Place> pending = {{&value, ""}};
    while (!pending.empty()) {
        // Taken out by value, because the pushes below can reallocate the vector and would leave a
        // reference into it dangling.
        Place place = std::move(pending.back());
        pending.pop_back();
        const nlohmann::json& item = *place.value;
        if (item.is_number_float() && !std::isfinite(item.get<double>()))
            return place.pointer.empty() ? "/" : place.pointer;
        if (item.is_object()) {
            for (auto it = item.begin(); it != item.end(); ++it)
                pending.push_back({&*it, place.pointer + "/" + it.key()});
        } else if (item.is_array()) {
            for (size_t i = 0; i < item.size(); ++i)
                pending.push_back({&item[i], place.pointer + "/" + std::to_string(i)});
        }
    }
    return {};
}

}  // namespace

void StateChecks::SceneChanged() {
    outsideSince_.clear();
    bool any = false;
    glm::vec3 low(0.0f), high(0.0f);
    for (engine::Collider* collider : engine_.GetWorld().FindAll<engine::Collider>(true)) {
        engine::Bounds bounds = collider->WorldBounds();
        // The first collider replaces the zeros instead of being merged with them, so the origin
        // is not forced into the box. Colliders spanning x from -10 to 20 give a world from -15 to
        // 25; with no colliders it is the margin around the origin.
        low = any ? glm::min(low, bounds.Min()) : bounds.Min();
        high = any ? glm::max(high, bounds.Max()) : bounds.Max();
        any = true;
    }
    world_ = engine::Bounds::FromMinMax(low - glm::vec3(kMargin), high + glm::vec3(kMargin));
}

std::string StateChecks::NonFiniteValue() const {
    nlohmann::json state = engine::DumpState(engine_);
    // Objects are searched one by one first so that the message can carry a path; the second
    // search covers the rest of the dump. A missing key becomes null here, and looping over null
    // does nothing.
    const nlohmann::json& objects = state["objects"];
    for (const nlohmann::json& object : objects) {
        if (std::string where = FirstNonFinite(object); !where.empty())
            return "a value that is not finite in the state dump: object " +
                   object.value("path", std::string("?")) + " " + where;
    }
    if (std::string where = FirstNonFinite(state); !where.empty())
        return "a value that is not finite in the state dump: " + where;
    return {};
}

std::string StateChecks::LostCharacter() {
    // Taps may lead out of the level into the editor, whose picture of a level holds characters
    // that stand where they were placed and never play: nothing there can be lost.
    if (engine_.GetWorld().FindFirst<game::EditorView>())
        return {};
    const double now = engine::Time::Now();
    for (game::MyPlayerCharacter* character :
         engine_.GetWorld().FindAll<game::MyPlayerCharacter>()) {
        engine::Object& object = character->GetObject();
        const std::string path = object.Path();
        glm::vec3 position = object.GetTransform().Position();
        if (world_.Contains(position)) {
            outsideSince_.erase(path);
            continue;
        }
        // An existing entry is left alone by emplace, so the time of the first sighting outside is
        // kept. Out at 10.0 s, a character passes at 12.9 s and is reported at 13.1 s; one check
        // inside erases the entry and restarts the count.
        auto [since, fresh] = outsideSince_.emplace(path, now);
        if (!fresh && now - since->second > kGraceSeconds)
            return "the character " + path + " is at " + Text(position) + ", outside the world " +
                   Text(world_.Min()) + " to " + Text(world_.Max()) + ", and was not reset for " +
                   std::to_string(now - since->second) + " s";
    }
    return {};
}

std::string StateChecks::Check() {
    if (std::string problem = NonFiniteValue(); !problem.empty())
        return problem;
    return LostCharacter();
}

}  // namespace soak
