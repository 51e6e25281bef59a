#pragma once

#include <string>

#include "engine/core/Status.h"

namespace app {

// A fresh, empty folder of its own under the system's temporary folder, removed with everything
// in it when this goes. Headless runs and checks keep their saves here, so that they never touch
// a player's profile nor each other's.
//
// The folder is made at once (mkdtemp: this process's alone, mode 0700), never on the first
// write: a name kept free until then could be taken by someone else's folder, which the saves
// would then write into. Removing it costs one call when nothing was written (the folder is
// still empty), and a walk of what it holds otherwise; symbolic links in it are removed, never
// followed.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    // Removes the folder; a folder that cannot be removed is reported on stderr with its path.
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Makes the folder, named "<prefix>-XXXXXX", under $TMPDIR (else $TMP, $TEMP, $TEMPDIR) or,
    // when that is not a folder that can be written, /tmp; one message when it cannot be made.
    engine::Status Make(const std::string& prefix);
    // The folder's path; empty before Make succeeded and after Remove.
    const std::string& Path() const { return path_; }

    // Removes the folder and everything in it now; the message names what could not go. The
    // path is forgotten either way: the folder is never removed twice.
    engine::Status Remove();

private:
    std::string path_;
};

}  // namespace app
