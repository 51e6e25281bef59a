#pragma once

#include <string>

namespace sdk::ads {

// Where a loaded advert came from, for the log.
class AdvertOrigin {
public:
    // Made by the network for each advert it serves.
    AdvertOrigin(std::string servedId, std::string networkName, std::string adUnitId);

    // Unique per load in a run ("house-1", "house-2"...).
    const std::string& ServedId() const { return servedId_; }
    // The network that served it.
    const std::string& NetworkName() const { return networkName_; }
    // The ad unit it was loaded for.
    const std::string& AdUnitId() const { return adUnitId_; }
    // The text form for the log: "<served id> from <network> for <ad unit>".
    std::string ToString() const;

private:
    std::string servedId_;
    std::string networkName_;
    std::string adUnitId_;
};

}  // namespace sdk::ads
