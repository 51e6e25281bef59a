#pragma once

#include <string>

#include "engine/assets/FieldCodecFwd.h"

namespace toolkit {

// A flag that a level script reads when it runs: a constant, or the current value of a global
// variable. Files write true/false or {"global": "DoorOpen"}.
class BoolProperty {
public:
    BoolProperty(bool constant = false) : constant_(constant) {}
    static BoolProperty FromGlobal(std::string name);

    // The constant, or the global's value converted to a bool (numbers: not zero). A missing
    // global, or one that does not convert, logs one error line and reads as false.
    bool Value() const;

    // The global read, or empty for a constant.
    const std::string& Global() const { return global_; }
    bool Constant() const { return constant_; }

private:
    bool constant_ = false;
    std::string global_;
};

}  // namespace toolkit

template <>
struct engine::FieldCodec<toolkit::BoolProperty> {
    static bool Read(const nlohmann::json& value, toolkit::BoolProperty& out, FieldReader& reader);
    static nlohmann::json Write(const toolkit::BoolProperty& value);
};
