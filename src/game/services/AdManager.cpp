#include "game/services/AdManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "game/services/AdSettings.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"

namespace game {

using engine::Log;
using sdk::ads::InterstitialAd;

AdManager* AdManager::instance() {
    if (!engine::Engine::Exists())
        return nullptr;
    return engine::Engine::Get().GetWorld().Singleton<AdManager>();
}

void AdManager::Awake() {
    if (!GetObject().GetWorld().ClaimSingleton(*this))
        return;
    Log::Info("AdManager: Awake: ZORVA_ANDROID || ZORVA_IOS");
}

void AdManager::Start() {
    if (instance() != this)
        return;
    Log::Info("AdManager: Start");
    if (settings)
        adUnitId = TEST ? settings->testAdUnitId : settings->realAdUnitId;
    engine::Ref<AdManager> self(this);
    sdk::ads::MobileAds::Initialize([self](const auto&) {
        if (self)
            self->LoadInterstitialAd();
    });
}

void AdManager::OnDestroy() {
    if (interstitialAd)
        interstitialAd->Destroy();
    interstitialAd.reset();
}

void AdManager::LoadInterstitialAd() {
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    engine::Ref<AdManager> self(this);
    InterstitialAd::Load(
        adUnitId, sdk::ads::AdRequest{},
        [self](std::shared_ptr<InterstitialAd> ad, std::optional<sdk::ads::LoadAdError> error) {
            if (!self)
                return;
            if (!ad || error) {
                Log::Error("interstitial ad failed to load an ad with error : " +
                           (error ? error->ToString() : std::string()));
                return;
            }
            auto response = ad->GetResponseInfo();
            Log::Info("Interstitial ad loaded with response : " +
                      (response ? response->ToString() : std::string()));
            self->RegisterEventHandlers(ad);
            self->interstitialAd = ad;
        });
}

double AdManager::SecondsSinceLastAd() const {
    // The earliest date stands for "never": subtracting it from now would overflow the clock.
    if (lastAdTime == std::chrono::system_clock::time_point::min())
        return std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(engine::Time::LocalNow() - lastAdTime).count();
}

void AdManager::ShowAd() {
    Log::Info("ShowAd");
    if (SecondsSinceLastAd() < adDowntime) {
        Log::Info("(DateTime.Now - lastAdTime).TotalSeconds < adDowntime)");
        return;
    }
    lastAdTime = engine::Time::LocalNow();
    ShowInterstitialAd();
}

void AdManager::ShowInterstitialAd() {
    if (!interstitialAd || !interstitialAd->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    interstitialAd->Show();
}

void AdManager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& ad) {
    engine::Ref<AdManager> self(this);
    ad->OnAdPaid.Add([](const sdk::ads::AdValue& value) {
        Log::Info("Interstitial ad paid " + std::to_string(value.valueMicros) + " " +
                  value.currencyCode + ".");
    });
    ad->OnAdImpressionRecorded.Add([] { Log::Info("Interstitial ad recorded an impression."); });
    ad->OnAdClicked.Add([] { Log::Info("Interstitial ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Add(
        [] { Log::Info("Interstitial ad full screen content opened."); });
    ad->OnAdFullScreenContentClosed.Add([self] {
        Log::Info("Interstitial ad full screen content closed.");
        if (self)
            self->LoadInterstitialAd();
    });
    ad->OnAdFullScreenContentFailed.Add([self](const sdk::ads::AdError& error) {
        Log::Error("Interstitial ad failed to open full screen content with error : " +
                   error.ToString());
        if (self)
            self->LoadInterstitialAd();
    });
}

}  // namespace game
