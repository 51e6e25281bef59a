#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace sdk::ads {

class AdNetwork;
class Interstitial;

// One event of a loaded advert, to which the game attaches handlers. Raised by the SDK on the main
// thread, from inside MainThreadQueue::Drain(); handlers run in the order they were added. A
// handler removed or cleared while the event is being raised (for example by destroying the
// advert) is not called afterwards; one added meanwhile waits for the next raise. Main thread only.
template <class... Args>
class AdEvent {
public:
    // What a handler receives.
    using Handler = std::function<void(const Args&...)>;

    // Attaches `handler` and returns the id that Remove() takes. An empty handler is ignored
    // (id 0).
    int Add(Handler handler) {
        if (!handler)
            return 0;
        int id = nextId_++;
        handlers_.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
        return id;
    }

    // Detaches the handler `id`; unknown ids are ignored.
    void Remove(int id) {
        std::erase_if(handlers_, [id](const Entry& entry) { return entry.first == id; });
    }

    // Detaches every handler.
    void Clear() { handlers_.clear(); }

    // True when no handler is attached.
    bool Empty() const { return handlers_.empty(); }

private:
    friend class AdNetwork;
    friend class Interstitial;
    using Entry = std::pair<int, std::shared_ptr<Handler>>;

    void Raise(const Args&... args) {
        // A copy, because handlers may add or remove handlers (or destroy the advert) meanwhile.
        std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) {
            bool attached = std::any_of(handlers_.begin(), handlers_.end(),
                                        [&](const Entry& e) { return e.first == entry.first; });
            if (attached)
                (*entry.second)(args...);
        }
    }

    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace sdk::ads
