#pragma once

#include <string>
#include <utility>

namespace sdk::analytics {

// The options of AnalyticsServices::Initialize.
class InitializationOptions {
public:
    // Names the environment every event is filed under: 1 to 30 characters among lowercase
    // letters, digits, '-' and '_'. Default "production".
    InitializationOptions& SetEnvironmentName(std::string name) {
        environmentName_ = std::move(name);
        return *this;
    }

    // The environment name set, or "production".
    const std::string& EnvironmentName() const { return environmentName_; }

private:
    std::string environmentName_ = "production";
};

}  // namespace sdk::analytics
