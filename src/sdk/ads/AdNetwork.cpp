/*
 * Serves interstitial loads and shows with house adverts built in memory. A load or show hands a
 * callback to Deliver, which waits on the worker and then posts it through link_ to the main
 * thread, where adverts are created and events raised. Present raises the opening events itself;
 * the close and the taps come back later through the same link.
 */
#include "sdk/ads/AdNetwork.h"

#include <utility>

#include "sdk/MainThreadLink.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/ads/HouseAdPresenter.h"

namespace sdk::ads {

namespace {

constexpr const char* kNetworkName = "house";

HouseAd MakeHouseAd(const std::string& adUnitId, const std::string& servedId) {
    HouseAd ad;
    ad.adUnitId = adUnitId;
    ad.servedId = servedId;
    ad.headline = "Quarterturn";
    ad.body = "Turn the world a quarter. Every tap moves everyone.";
    ad.closeLabel = "Close";
    return ad;
}

}  // namespace

std::shared_ptr<AdNetwork> AdNetwork::Create(AdNetworkSettings settings, MainThreadQueue& queue,
                                             std::shared_ptr<HouseAdPresenter> presenter) {
    // std::make_shared cannot reach the private constructor. Shared ownership is required because
    // loads and shows call weak_from_this().
    return std::shared_ptr<AdNetwork>(
        new AdNetwork(std::move(settings), queue, std::move(presenter)));
}

// worker_ reads the member settings_, as the parameter has been moved from by then; this relies on
// settings_ being declared before worker_.
AdNetwork::AdNetwork(AdNetworkSettings settings, MainThreadQueue& queue,
                     std::shared_ptr<HouseAdPresenter> presenter)
    : settings_(std::move(settings)),
      link_(MainThreadLink::Create(queue)),
      presenter_(std::move(presenter)),
      worker_(settings_.workerThread) {}

AdNetwork::~AdNetwork() {
    Shutdown();
}

void AdNetwork::SetPresenter(std::shared_ptr<HouseAdPresenter> presenter) {
    presenter_ = std::move(presenter);
}

void AdNetwork::Shutdown() {
    // The flag goes first so that Deliver takes no new work, then the link closes so that tasks
    // still finishing on the worker reach nobody, and then the worker stops.
    shutDown_ = true;
    link_->Close();
    worker_.Shutdown();
}

void AdNetwork::WaitIdle() {
    worker_.WaitIdle();
}

void AdNetwork::Deliver(double delaySeconds, std::function<void()> onMain) {
    if (IsShutDown())
        return;
    // The task holds the link and not the network, so it can run without touching the network's
    // members. It is mutable because moving out of the captured task needs a non-const capture.
    worker_.Schedule(delaySeconds, [link = link_, task = std::move(onMain)]() mutable {
        link->Post(std::move(task));
    });
}

void AdNetwork::Initialize(std::function<void(const AdvertsStatus&)> onComplete) {
    if (!onComplete)
        return;
    AdvertsStatus status;
    status.ready = true;
    status.networkName = kNetworkName;
    status.description = std::string("house adverts, mode ") + AdNetworkModeName(settings_.mode);
    Deliver(settings_.initializeDelaySeconds,
            [onComplete = std::move(onComplete), status] { onComplete(status); });
}

void AdNetwork::LoadInterstitial(const std::string& adUnitId, const AdvertRequest& /*request*/,
                                 Interstitial::LoadCallback onLoaded) {
    if (!onLoaded)
        return;
    // Tested before the counter moves, so a refused request uses up no served id. Even with no
    // delay the answer goes through the worker, so onLoaded does not run inside this call.
    if (adUnitId.empty()) {
        Deliver(0.0, [onLoaded = std::move(onLoaded)] {
            onLoaded(nullptr, AdvertLoadError(AdvertErrorCode::BadRequest,
                                              "The ad unit identifier is empty."));
        });
        return;
    }
    // The counter is raised before it is read, so the first id is "house-1".
    AdvertOrigin info("house-" + std::to_string(++loadCount_), kNetworkName, adUnitId);
    switch (settings_.mode) {
        case AdNetworkMode::FailLoad:
            Deliver(settings_.loadDelaySeconds, [onLoaded = std::move(onLoaded)] {
                onLoaded(nullptr,
                         AdvertLoadError(AdvertErrorCode::Unreachable,
                                         "The house network fails every load (--ads fail-load)."));
            });
            return;
        case AdNetworkMode::Off:
            // The network answered, so the error carries where the answer came from.
            Deliver(settings_.loadDelaySeconds, [onLoaded = std::move(onLoaded), info] {
                onLoaded(nullptr, AdvertLoadError(AdvertErrorCode::NothingToShow,
                                                  "The house network is off (--ads off).", info));
            });
            return;
        case AdNetworkMode::Fill:
        case AdNetworkMode::FailOpen:
            break;
    }
    // The reference is weak because the network owns the worker, and a strong one would let a
    // waiting load keep its own network alive. If the network is gone, onLoaded is not called.
    Deliver(settings_.loadDelaySeconds,
            [weakSelf = weak_from_this(), onLoaded = std::move(onLoaded), info] {
                std::shared_ptr<AdNetwork> self = weakSelf.lock();
                if (!self)
                    return;
                std::shared_ptr<Interstitial> ad(
                    new Interstitial(self, MakeHouseAd(info.AdUnitId(), info.ServedId()), info));
                onLoaded(std::move(ad), std::nullopt);
            });
}

void AdNetwork::RefuseShow(std::shared_ptr<Interstitial> ad) {
    Deliver(0.0, [ad = std::move(ad)] {
        // Destroy() cleared the handlers, but one added after it would still be called without
        // this check.
        if (ad->destroyed_)
            return;
        ad->OnOpenFailed.Raise(
            AdvertError(AdvertErrorCode::AlreadyShown,
                        "The interstitial ad has already been shown; load a new one."));
    });
}

void AdNetwork::ShowInterstitial(std::shared_ptr<Interstitial> ad) {
    // The round trip through the worker keeps the show asynchronous, like a real network's, so
    // the game never sees an event from inside its own Show() call.
    Deliver(0.0, [weakSelf = weak_from_this(), ad = std::move(ad)] {
        std::shared_ptr<AdNetwork> self = weakSelf.lock();
        if (!self || ad->destroyed_)
            return;
        if (self->settings_.mode == AdNetworkMode::FailOpen) {
            ad->OnOpenFailed.Raise(
                AdvertError(AdvertErrorCode::NetworkFault,
                            "The house advert failed to open (--ads fail-open)."));
            return;
        }
        self->Present(ad);
    });
}

void AdNetwork::Present(const std::shared_ptr<Interstitial>& ad) {
    // The presenter's callbacks may come from any thread and outlive the advert, so they hold
    // only the link and a weak reference, and an "already closed" flag that makes close final.
    auto closed = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<Interstitial> weakAd = ad;
    std::function<void()> onClosed = [link = link_, closed, weakAd] {
        // exchange returns the old value: the first close gets false and goes on, a second gets
        // true and stops.
        if (closed->exchange(true))
            return;
        link->Post([weakAd] {
            std::shared_ptr<Interstitial> shownAd = weakAd.lock();
            if (shownAd && !shownAd->destroyed_)
                shownAd->OnClosed.Raise();
        });
    };
    std::function<void()> onClicked = [link = link_, closed, weakAd] {
        // Reads the flag without setting it, so several taps can each raise OnTapped until the
        // advert closes.
        if (closed->load())
            return;
        link->Post([weakAd] {
            std::shared_ptr<Interstitial> shownAd = weakAd.lock();
            if (shownAd && !shownAd->destroyed_)
                shownAd->OnTapped.Raise();
        });
    };

    if (presenter_) {
        // A presenter may call onClosed before this returns; the close is posted, not raised on
        // the spot, so OnOpened below still comes first.
        presenter_->Present(ad->houseAd_, std::move(onClosed), std::move(onClicked));
    } else {
        worker_.Schedule(settings_.houseAdSeconds, std::move(onClosed));
    }
    // Destroy() from inside a handler clears the later events, so no extra checks are needed.
    ad->OnOpened.Raise();
    ad->OnSeen.Raise();
    ad->OnPaid.Raise(AdvertEarning{settings_.paidMillionths, settings_.currency});
}

}  // namespace sdk::ads
