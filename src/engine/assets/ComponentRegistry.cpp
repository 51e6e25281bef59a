#include "engine/assets/ComponentRegistry.h"

#include "engine/core/Assert.h"

namespace engine {

const FieldRecord* ComponentTypeRecord::FindField(std::string_view fieldName) const {
    for (const FieldRecord& field : fields)
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

ComponentTypeRecord& ComponentRegistry::Add(std::string name, std::type_index type) {
    // Registering twice is a programming error; keep the first so files still load.
    QT_ASSERT(!byName_.contains(name), "component type registered twice");
    if (auto it = byName_.find(name); it != byName_.end())
        return *it->second;
    auto record = std::make_unique<ComponentTypeRecord>();
    record->name = name;
    record->type = type;
    ComponentTypeRecord& added = *record;
    records_.push_back(std::move(record));
    byName_.emplace(std::move(name), &added);
    byType_.emplace(type, &added);
    return added;
}

const ComponentTypeRecord* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentTypeRecord* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, record] : byName_)
        names.push_back(name);
    return names;
}

}  // namespace engine
