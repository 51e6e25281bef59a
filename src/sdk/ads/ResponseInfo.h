#pragma once

#include <string>

namespace sdk::ads {

// Where a loaded advert came from, for the log.
class ResponseInfo {
public:
    // Made by the network for each advert it serves.
    ResponseInfo(std::string responseId, std::string adSourceName, std::string adUnitId);

    // Unique per load in a run ("house-1", "house-2"...).
    const std::string& ResponseId() const { return responseId_; }
    // The network that served it.
    const std::string& AdSourceName() const { return adSourceName_; }
    // The ad unit it was loaded for.
    const std::string& AdUnitId() const { return adUnitId_; }
    // The text form for the log: a one-line JSON object with the three fields.
    std::string ToString() const;

private:
    std::string responseId_;
    std::string adSourceName_;
    std::string adUnitId_;
};

}  // namespace sdk::ads
