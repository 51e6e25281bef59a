#pragma once

#include <typeindex>

#include "engine/scene/ComponentType.h"

namespace engine {

// Finds the registered type of a component class. The world asks it as each component is
// attached; the component registry is the one the engine gives its world.
class ComponentTypeLookup {
public:
    virtual ~ComponentTypeLookup() = default;
    // The record of `type`, or null for a class that was never registered; it lives as long as
    // the lookup.
    virtual const ComponentType* FindType(std::type_index type) const = 0;
};

}  // namespace engine
