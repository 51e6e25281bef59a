#include "engine/assets/ComponentRegistry.h"

#include <algorithm>

#include "engine/core/Assert.h"

namespace engine {

const FieldRecord* ComponentTypeRecord::FindField(std::string_view fieldName) const {
    for (const FieldRecord& field : fields)
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

ComponentRegistry::ComponentRegistry(Tables tables) : tables_(tables) {
    // Room for every type the engine, the toolkit and the game register, so that registering
    // never rehashes.
    byName_.reserve(256);
    byType_.reserve(256);
}

ComponentRegistry::Entry& ComponentRegistry::Add(std::string name, std::type_index type) {
    if (auto it = byName_.find(name); it != byName_.end()) {
        // Registering twice is a programming error; keep the first so files still load.
        QT_ASSERT(false, "component type registered twice");
        return *it->second;
    }
    if (blocks_.empty() || usedInLastBlock_ == kBlockSize) {
        blocks_.push_back(std::make_unique<Entry[]>(kBlockSize));
        usedInLastBlock_ = 0;
    }
    Entry& added = blocks_.back()[usedInLastBlock_++];
    added.record.name = std::move(name);
    added.record.type = type;
    byName_.emplace(added.record.name, &added);
    byType_.emplace(type, &added);
    return added;
}

void ComponentRegistry::Defer(Entry& entry, Build build) {
    if (tables_ == Tables::AtRegistration) {
        build(*this, entry.record);
        return;
    }
    if (entry.build)  // registered twice (asserted above): both tables, in order, as when eager
        entry.build = [first = std::move(entry.build), second = std::move(build)](
                          const ComponentRegistry& registry, ComponentTypeRecord& record) {
            first(registry, record);
            second(registry, record);
        };
    else
        entry.build = std::move(build);
}

const ComponentTypeRecord* ComponentRegistry::Built(Entry* entry) const {
    if (!entry)
        return nullptr;
    if (entry->build) {
        // Taken out first: a table that names its own type while being built finds it as built
        // so far instead of building it again.
        Build build = std::move(entry->build);
        entry->build = nullptr;
        build(*this, entry->record);
    }
    return &entry->record;
}

const ComponentTypeRecord* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return Built(it == byName_.end() ? nullptr : it->second);
}

const ComponentTypeRecord* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return Built(it == byType_.end() ? nullptr : it->second);
}

const ComponentType* ComponentRegistry::FindType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : &it->second->record;
}

bool ComponentRegistry::IsBuilt(std::string_view name) const {
    auto it = byName_.find(name);
    return it != byName_.end() && !it->second->build;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : byName_)
        names.emplace_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
