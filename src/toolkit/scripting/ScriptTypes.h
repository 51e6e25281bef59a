#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "toolkit/scripting/Action.h"
#include "toolkit/scripting/Condition.h"

namespace toolkit {

// A registered action or condition type: its file name and field table (in `record`; its addTo
// and create stay empty) and how to make a default one.
template <class Base>
struct ScriptTypeRecord {
    engine::ComponentTypeRecord record;
    std::function<std::unique_ptr<Base>()> create;
};

// Every action and condition type that scene files may name, with its field table, registered
// the way components are:
//   ScriptTypes::Get().AddAction<ActionWaitSeconds>("ActionWaitSeconds").Field("seconds", ...);
// One table for the whole program (types do not change between engines); registering a name
// again replaces its entry, so each engine's start-up may register. Main thread only.
class ScriptTypes {
public:
    static ScriptTypes& Get();

    template <class T>
    engine::TypeBuilder<T, Action> AddAction(std::string name) {
        static_assert(std::is_base_of_v<Action, T>);
        ScriptTypeRecord<Action>& added = actions_.Add(std::move(name), typeid(T));
        added.create = [] { return std::make_unique<T>(); };
        return engine::TypeBuilder<T, Action>(added.record);
    }
    template <class T>
    engine::TypeBuilder<T, Condition> AddCondition(std::string name) {
        static_assert(std::is_base_of_v<Condition, T>);
        ScriptTypeRecord<Condition>& added = conditions_.Add(std::move(name), typeid(T));
        added.create = [] { return std::make_unique<T>(); };
        return engine::TypeBuilder<T, Condition>(added.record);
    }

    // The type registered under `name` or for a C++ type; null when none is.
    const ScriptTypeRecord<Action>* FindAction(std::string_view name) const {
        return actions_.Find(name);
    }
    const ScriptTypeRecord<Action>* FindAction(std::type_index type) const {
        return actions_.Find(type);
    }
    const ScriptTypeRecord<Condition>* FindCondition(std::string_view name) const {
        return conditions_.Find(name);
    }
    const ScriptTypeRecord<Condition>* FindCondition(std::type_index type) const {
        return conditions_.Find(type);
    }

private:
    template <class Base>
    struct Table {
        std::vector<std::unique_ptr<ScriptTypeRecord<Base>>> records;
        std::map<std::string, ScriptTypeRecord<Base>*, std::less<>> byName;
        std::unordered_map<std::type_index, ScriptTypeRecord<Base>*> byType;

        ScriptTypeRecord<Base>& Add(std::string name, std::type_index type) {
            ScriptTypeRecord<Base>* entry = nullptr;
            if (auto it = byName.find(name); it != byName.end()) {
                entry = it->second;
                byType.erase(entry->record.type);
                *entry = ScriptTypeRecord<Base>();
            } else {
                records.push_back(std::make_unique<ScriptTypeRecord<Base>>());
                entry = records.back().get();
                byName.emplace(name, entry);
            }
            entry->record.name = std::move(name);
            entry->record.type = type;
            byType[type] = entry;
            return *entry;
        }
        const ScriptTypeRecord<Base>* Find(std::string_view name) const {
            auto it = byName.find(name);
            return it == byName.end() ? nullptr : it->second;
        }
        const ScriptTypeRecord<Base>* Find(std::type_index type) const {
            auto it = byType.find(type);
            return it == byType.end() ? nullptr : it->second;
        }
    };

    Table<Action> actions_;
    Table<Condition> conditions_;
};

}  // namespace toolkit
