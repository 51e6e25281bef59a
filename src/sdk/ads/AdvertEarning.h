#pragma once

#include <cstdint>
#include <string>

namespace sdk::ads {

// What an advert earned, as reported by the paid event.
struct AdvertEarning {
    std::int64_t amountMillionths = 0;  // millionths of one unit of the currency
    std::string currency;               // ISO 4217 code, for example "USD"
};

}  // namespace sdk::ads
