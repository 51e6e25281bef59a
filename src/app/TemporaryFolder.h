#pragma once

#include <string>

#include "engine/core/Status.h"

namespace app {

// A fresh, empty folder of its own under the system's temporary folder, removed with everything
// in it when this goes. Headless runs and checks keep their saves here, so that they never touch
// a player's profile nor each other's.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Makes the folder, named "<prefix>-XXXXXX"; one message when it cannot be made.
    engine::Status Make(const std::string& prefix);
    // The folder's path; empty before Make succeeded.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace app
