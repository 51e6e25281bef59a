#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace sdk::ads {
class Interstitial;
}

namespace game {

class AdSettings;

// Keeps one interstitial advert loaded in advance and shows it when a level is restarted, at most
// once every `adDowntime` seconds of the device clock. One manager lives for the whole run: the
// first one created wins and survives scene loads, later copies remove their own object.
// Advert callbacks reach it on the main thread.
class AdManager : public engine::Component {
public:
#ifdef QT_ADS_TEST
    static constexpr bool TEST = true;
#else
    static constexpr bool TEST = false;
#endif
    // The shortest time between two show attempts, seconds.
    static constexpr double adDowntime = 150;

    // The live manager, or null when none exists.
    static AdManager* instance();

    // Shows the held advert when the interval allows; the caller does not wait for it.
    void ShowAd();

    // The moment of the last show attempt that passed the interval test (device clock).
    std::chrono::system_clock::time_point lastAdTime = std::chrono::system_clock::time_point::min();
    // The unit identifiers; authored (assets/data/ads.json).
    std::shared_ptr<AdSettings> settings;
    // The unit used for every load; set at start.
    std::string adUnitId;
    // The advert held ready, or empty.
    std::shared_ptr<sdk::ads::Interstitial> interstitialAd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void RegisterEventHandlers(const std::shared_ptr<sdk::ads::Interstitial>& ad);
    double SecondsSinceLastAd() const;
};

}  // namespace game
