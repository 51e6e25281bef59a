#pragma once

#include <string_view>
#include <vector>

namespace engine {

class Object;
class Transform;

// The one rule for paths of object names, as scene files, input files and World::FindPath write
// them ("Geometry/Switch"): names separated by "/", each picking the first object of that name,
// in order, among the children of the object before it (among the top-level objects for the
// first name). A name that is missing ends the walk with nothing; empty names (from a leading,
// doubled or trailing "/") are skipped.
class ObjectPath {
public:
    // The object at `path` from the top-level objects `tops`; null when a name is missing or the
    // path has no names.
    static Object* Find(const std::vector<Transform*>& tops, std::string_view path);
    // The object at `path` below `start`; a path without names is `start` itself.
    static Object* FindBelow(Object& start, std::string_view path);
};

}  // namespace engine
