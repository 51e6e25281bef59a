#pragma once

#include <string>

#include "engine/assets/FieldCodecFwd.h"

namespace toolkit {

// A number that a level script reads when it runs: a constant, or the current value of a global
// variable. Files write a number (1.5) or {"global": "RetryCount"}.
class NumberProperty {
public:
    NumberProperty(float constant = 0.0f) : constant_(constant) {}
    static NumberProperty FromGlobal(std::string name);

    // The constant, or the global's value converted to a number. A missing global, or one that
    // does not convert, logs one error line and reads as 0.
    float Value() const;

    // The global read, or empty for a constant.
    const std::string& Global() const { return global_; }
    float Constant() const { return constant_; }

private:
    float constant_ = 0.0f;
    std::string global_;
};

}  // namespace toolkit

template <>
struct engine::FieldCodec<toolkit::NumberProperty> {
    static bool Read(const nlohmann::json& value, toolkit::NumberProperty& out,
                     FieldReader& reader);
    static nlohmann::json Write(const toolkit::NumberProperty& value);
};
