#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Subsystem.h"
#include "toolkit/variables/GlobalDefinition.h"
#include "toolkit/variables/GlobalValue.h"

namespace toolkit {

class GlobalVariableDefinitions;

// The game's named, typed global variables (DESIGN.md section 10). Definitions come from
// assets/data/globals.json when the toolkit is installed; values live as long as the engine,
// through every scene load. Reading returns a boxed copy; writing converts to the variable's
// kind. Owned by the Engine as a subsystem (toolkit::Install adds it); main thread only.
class GlobalVariables : public engine::Subsystem {
public:
    GlobalVariables() = default;

    // The store of the running engine, or null when the toolkit is not installed.
    static GlobalVariables* Find();
    // The store of the running engine; asserts that the toolkit is installed.
    static GlobalVariables& Require();

    // Replaces every definition with those of the asset; every value starts at its default.
    void SetDefinitions(const GlobalVariableDefinitions& definitions);
    // Adds a variable, or replaces the one of the same name; its value starts at the default.
    void Define(GlobalDefinition definition);
    // The definition of `name`, or null.
    const GlobalDefinition* Definition(std::string_view name) const;
    // Every variable's name, in definition order.
    std::vector<std::string> Names() const;
    // Adds "globals": every variable by name with its value in its file form.
    void DumpState(nlohmann::json& state) const override;

    // The value of `name` boxed, or nothing when no such variable exists.
    std::optional<GlobalValue> Get(std::string_view name) const;

    // Stores `value` converted to the variable's kind and returns true. An unknown name or a
    // value that does not convert logs one error line, stores nothing and returns false.
    bool Set(std::string_view name, const GlobalValue& value);
    // Whole numbers: a number variable stores them as a float, a text variable as decimal digits,
    // a bool variable as "not zero".
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) bool Set(std::string_view name,
                                                                         T value) {
        return SetInteger(name, static_cast<int64_t>(value));
    }

    // Puts the variables that save profiles keep back to their defaults.
    void ResetSaved();
    // Puts every variable back to its default.
    void ResetAll();

    // Moves on with every change of a definition or a value (a failed Set changes nothing): a
    // reader that keeps what it read from here knows it is still so while this stays the same.
    uint64_t Revision() const { return revision_; }

private:
    bool SetInteger(std::string_view name, int64_t value);
    struct Entry {
        GlobalDefinition definition;
        GlobalValue value;
    };
    Entry* FindEntry(std::string_view name);

    std::vector<Entry> entries_;
    std::map<std::string, size_t, std::less<>> byName_;
    uint64_t revision_ = 0;
};

}  // namespace toolkit
