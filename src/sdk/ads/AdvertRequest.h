#pragma once

namespace sdk::ads {

// What an advert load asks for. The game sends the default request; the house network reads
// nothing from it, and options would be added here as fields with defaults.
struct AdvertRequest {};

}  // namespace sdk::ads
