/*
 * Runs a cycle of loading, showing and reloading one interstitial. Start picks the unit and
 * initializes the advert library, whose callback requests the first load; a successful load stores
 * the advert with its handlers attached. ShowAd applies the time limit and shows what is held, and
 * closing the advert or failing to open it starts the next load. Callbacks hold a Ref to the
 * manager and test it, since they may arrive after it is gone.
 */
#include "game/services/AdManager.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "game/services/AdSettings.h"
#include "sdk/ads/AdvertRequest.h"
#include "sdk/ads/Adverts.h"
#include "sdk/ads/Interstitial.h"

namespace game {

using engine::Log;
using sdk::ads::Interstitial;

AdManager* AdManager::instance() {
    // Lets callers ask even while no engine exists; they get null and must test for it.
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
    // A copy that lost the claim in Awake stops here, so it neither initializes the library nor
    // loads an advert.
    if (instance() != this)
        return;
    Log::Info("AdManager: Start");
    // The unit has to be chosen before Initialize, because its callback loads with `adUnitId`.
    if (settings)
        adUnitId = TEST ? settings->testAdUnitId : settings->realAdUnitId;
    engine::Ref<AdManager> self(this);
    sdk::ads::Adverts::Initialize([self](const auto&) {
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
    // The previous advert is released before the new request, so at most one is held and none is
    // on offer while loading.
    if (interstitialAd) {
        interstitialAd->Destroy();
        interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    engine::Ref<AdManager> self(this);
    Interstitial::Load(
        adUnitId, sdk::ads::AdvertRequest{},
        [self](std::shared_ptr<Interstitial> ad, std::optional<sdk::ads::AdvertLoadError> error) {
            if (!self)
                return;
            if (!ad || error) {
                Log::Error("interstitial ad failed to load an ad with error : " +
                           (error ? error->ToString() : std::string()));
                return;
            }
            auto response = ad->Origin();
            Log::Info("Interstitial ad loaded with response : " +
                      (response ? response->ToString() : std::string()));
            // Handlers go on before the advert is stored, so it cannot be shown without the ones
            // that trigger the reload.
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
    // After 100 seconds the call is refused, after 150 it passes; before the first attempt the
    // infinite value passes too.
    if (SecondsSinceLastAd() < adDowntime) {
        Log::Info("(DateTime.Now - lastAdTime).TotalSeconds < adDowntime)");
        return;
    }
    // Stamped before the advert is known to be ready, so an attempt that finds none still starts a
    // new interval.
    lastAdTime = engine::Time::LocalNow();
    ShowInterstitialAd();
}

void AdManager::ShowInterstitialAd() {
    if (!interstitialAd || !interstitialAd->CanShow()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    interstitialAd->Show();
}

void AdManager::RegisterEventHandlers(const std::shared_ptr<Interstitial>& ad) {
    // The handlers capture the manager's Ref and not `ad`: an advert whose own handlers held it
    // would keep itself alive.
    engine::Ref<AdManager> self(this);
    ad->OnPaid.Add([](const sdk::ads::AdvertEarning& value) {
        Log::Info("Interstitial ad paid " + std::to_string(value.amountMillionths) + " " +
                  value.currency + ".");
    });
    ad->OnSeen.Add([] { Log::Info("Interstitial ad recorded an impression."); });
    ad->OnTapped.Add([] { Log::Info("Interstitial ad was clicked."); });
    ad->OnOpened.Add([] { Log::Info("Interstitial ad full screen content opened."); });
    ad->OnClosed.Add([self] {
        Log::Info("Interstitial ad full screen content closed.");
        if (self)
            self->LoadInterstitialAd();
    });
    ad->OnOpenFailed.Add([self](const sdk::ads::AdvertError& error) {
        Log::Error("Interstitial ad failed to open full screen content with error : " +
                   error.ToString());
        if (self)
            self->LoadInterstitialAd();
    });
}

}  // namespace game
