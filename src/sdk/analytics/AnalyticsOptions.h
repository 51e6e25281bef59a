#pragma once

#include <string>
#include <utility>

namespace sdk::analytics {

// The options of AnalyticsSetup::Initialize.
class AnalyticsOptions {
public:
    // Names the environment every event is filed under: 1 to 30 characters among lowercase
    // letters, digits, '-' and '_'. Default "production".
    AnalyticsOptions& SetEnvironment(std::string name) {
        environmentName_ = std::move(name);
        return *this;
    }

    // The environment name set, or "production".
    const std::string& EnvironmentName() const { return environmentName_; }

private:
    std::string environmentName_ = "production";
};

}  // namespace sdk::analytics
