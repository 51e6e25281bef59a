#pragma once

#include <string>

namespace sdk::ads {

// What Adverts::Initialize reports on completion. The game does not read it.
struct AdvertsStatus {
    bool ready = false;       // true when adverts can be loaded
    std::string networkName;  // the network behind the adverts ("house"), empty when none
    std::string description;  // one line for the log
};

}  // namespace sdk::ads
