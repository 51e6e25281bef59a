/*
 * Keeps the process-wide AdNetwork in a mutex-guarded slot and forwards initialisation and loads
 * to it. With no network set, a non-empty callback is still answered, by a post to the main thread
 * queue and not inside the call.
 */
#include "sdk/ads/MobileAds.h"

#include <mutex>
#include <utility>

#include "sdk/MainThreadQueue.h"
#include "sdk/ads/AdNetwork.h"

namespace sdk::ads {

namespace {

struct NetworkSlot {
    std::mutex mutex;
    std::shared_ptr<AdNetwork> network;
};

NetworkSlot& Slot() {
    // Touching the queue first makes it outlive the slot at exit, so a network the app forgot to
    // clear still shuts down against a live queue.
    MainThreadQueue::Instance();
    static NetworkSlot slot;
    return slot;
}

}  // namespace

void MobileAds::SetNetwork(std::shared_ptr<AdNetwork> network) {
    NetworkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.network = std::move(network);
}

// Returns an owning copy, so the caller can use the network without holding the lock, and it stays
// alive even if SetNetwork() replaces it meanwhile.
std::shared_ptr<AdNetwork> MobileAds::Network() {
    NetworkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    return slot.network;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (std::shared_ptr<AdNetwork> network = Network()) {
        network->Initialize(std::move(onComplete));
        return;
    }
    if (!onComplete)
        return;
    MainThreadQueue::Instance().Post([onComplete = std::move(onComplete)] {
        // The ready flag keeps its default of false and adapterName stays empty, which tells the
        // caller that adverts cannot be loaded.
        InitializationStatus status;
        status.description = "no ad network is set up";
        onComplete(status);
    });
}

void MobileAds::LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                 InterstitialAd::LoadCallback onLoaded) {
    if (std::shared_ptr<AdNetwork> network = Network()) {
        network->LoadInterstitial(adUnitId, request, std::move(onLoaded));
        return;
    }
    if (!onLoaded)
        return;
    // NoNetwork sets this answer apart from the errors of a network that is set up but fails.
    MainThreadQueue::Instance().Post([onLoaded = std::move(onLoaded)] {
        onLoaded(nullptr,
                 LoadAdError(AdErrorCode::NoNetwork,
                             "No ad network is set up (MobileAds::SetNetwork was not called)."));
    });
}

}  // namespace sdk::ads
