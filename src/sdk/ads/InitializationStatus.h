#pragma once

#include <string>

namespace sdk::ads {

// What MobileAds::Initialize reports on completion. The game does not read it.
struct InitializationStatus {
    bool ready = false;       // true when adverts can be loaded
    std::string adapterName;  // the network behind the adverts ("house"), empty when none
    std::string description;  // one line for the log
};

}  // namespace sdk::ads
