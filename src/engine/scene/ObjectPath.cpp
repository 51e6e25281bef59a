/*
 * Resolves a slash-separated path one name at a time, using views into the caller's text and
 * stopping at the first name with no match.
 */
#include "engine/scene/ObjectPath.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// The next name of `path` from `start`, moving `start` past it; empty at the end.
std::string_view NextName(std::string_view path, size_t& start) {
    // For "/Geometry//Switch" the calls give "Geometry" (start becomes 10), then "Switch" (start
    // becomes 18, past the size of 17), then empty.
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view name = path.substr(start, end - start);
        start = end + 1;
        if (!name.empty())
            return name;
    }
    return {};
}

Object* Walk(Object* current, std::string_view path, size_t start) {
    for (std::string_view name = NextName(path, start); current && !name.empty();
         name = NextName(path, start)) {
        Transform* child = current->GetTransform().FindChild(name);
        current = child ? &child->GetObject() : nullptr;
    }
    return current;
}

}  // namespace

Object* ObjectPath::Find(const std::vector<Transform*>& tops, std::string_view path) {
    size_t start = 0;
    std::string_view first = NextName(path, start);
    if (first.empty())
        return nullptr;
    // The first top-level match is final: if the rest of the path fails below it, later objects of
    // the same name are not tried.
    for (Transform* top : tops)
        if (top->GetObject().Name() == first)
            return Walk(&top->GetObject(), path, start);
    return nullptr;
}

Object* ObjectPath::FindBelow(Object& start, std::string_view path) {
    return Walk(&start, path, 0);
}

}  // namespace engine
