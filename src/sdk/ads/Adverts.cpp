/*
 * Keeps the current ad network in one process-wide slot and forwards initialisation and loads to
 * it. When the slot is empty, the calls answer through the main thread queue themselves, so
 * callers get a callback in both cases.
 */
#include "sdk/ads/Adverts.h"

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

void Adverts::SetNetwork(std::shared_ptr<AdNetwork> network) {
    NetworkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    slot.network = std::move(network);
}

std::shared_ptr<AdNetwork> Adverts::Network() {
    NetworkSlot& slot = Slot();
    std::lock_guard lock(slot.mutex);
    // Returns a copy of the pointer, so the caller keeps the network alive after the lock is
    // released, even if SetNetwork replaces it meanwhile.
    return slot.network;
}

void Adverts::Initialize(std::function<void(const AdvertsStatus&)> onComplete) {
    if (std::shared_ptr<AdNetwork> network = Network()) {
        network->Initialize(std::move(onComplete));
        return;
    }
    if (!onComplete)
        return;
    // Posted and not called directly, so the callback never runs inside Initialize. The status
    // keeps its defaults of not ready and an empty network name.
    MainThreadQueue::Instance().Post([onComplete = std::move(onComplete)] {
        AdvertsStatus status;
        status.description = "no ad network is set up";
        onComplete(status);
    });
}

void Adverts::LoadInterstitial(const std::string& adUnitId, const AdvertRequest& request,
                               Interstitial::LoadCallback onLoaded) {
    if (std::shared_ptr<AdNetwork> network = Network()) {
        network->LoadInterstitial(adUnitId, request, std::move(onLoaded));
        return;
    }
    if (!onLoaded)
        return;
    // Follows the same path as a failed load on a real network: a null advert with an error, at a
    // later drain.
    MainThreadQueue::Instance().Post([onLoaded = std::move(onLoaded)] {
        onLoaded(nullptr,
                 AdvertLoadError(AdvertErrorCode::NoNetwork,
                                 "No ad network is set up (Adverts::SetNetwork was not called)."));
    });
}

}  // namespace sdk::ads
