/*
 * Hands registry changes to the subscribers of this process and, for changes made here, to one
 * forwarder as well. All state sits in a single process-wide object with two levels of locks: one
 * for the list and the forwarder, and one per subscriber that covers its callback. The list lock
 * is never held while a callback or the forwarder runs, so these may subscribe, unsubscribe or
 * cause further changes.
 */
#include "registry/RegistryChanges.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "registry/RegistryName.h"

namespace pal {

namespace {

// One subscriber. `lock` is held while its callback runs, so that
// unsubscribing waits for a delivery in progress; it is recursive so that a
// callback may unsubscribe itself.
struct Subscriber {
    std::recursive_mutex lock;
    RegistryChangeCallback callback;  // empty once unsubscribed
};

struct Subscribers {
    std::mutex lock;
    std::map<RegistrySubscription, std::shared_ptr<Subscriber>> list;
    // Counts up from 1, so 0 is not handed out as a subscription.
    RegistrySubscription next = 1;
    RegistryChangeCallback forwarder;
};

Subscribers& TheSubscribers() {
    static Subscribers* subscribers = new Subscribers;  // lives until the process ends
    return *subscribers;
}

void DeliverLocally(const RegistryChange& change) {
    // The shared pointers are copied so that callbacks run without the list lock. A subscriber
    // added during the delivery misses this change.
    std::vector<std::shared_ptr<Subscriber>> targets;
    {
        Subscribers& s = TheSubscribers();
        std::lock_guard<std::mutex> guard(s.lock);
        targets.reserve(s.list.size());
        for (const auto& [id, subscriber] : s.list) targets.push_back(subscriber);
    }
    for (const auto& subscriber : targets) {
        std::lock_guard<std::recursive_mutex> guard(subscriber->lock);
        // Empty when the subscriber was removed after the copy was made.
        if (subscriber->callback) subscriber->callback(change);
    }
}

}  // namespace

RegistrySubscription SubscribeRegistryChanges(RegistryChangeCallback callback) {
    auto subscriber = std::make_shared<Subscriber>();
    subscriber->callback = std::move(callback);
    Subscribers& s = TheSubscribers();
    std::lock_guard<std::mutex> guard(s.lock);
    RegistrySubscription id = s.next++;
    s.list.emplace(id, std::move(subscriber));
    return id;
}

void UnsubscribeRegistryChanges(RegistrySubscription subscription) {
    std::shared_ptr<Subscriber> subscriber;
    {
        Subscribers& s = TheSubscribers();
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.list.find(subscription);
        if (it == s.list.end()) return;
        subscriber = std::move(it->second);
        s.list.erase(it);
    }
    // Waits for a callback running on another thread. The list lock is already released: a
    // callback that needs it would otherwise deadlock with this wait.
    std::lock_guard<std::recursive_mutex> guard(subscriber->lock);
    subscriber->callback = nullptr;
}

void SetRegistryChangeForwarder(RegistryChangeCallback forward) {
    Subscribers& s = TheSubscribers();
    std::lock_guard<std::mutex> guard(s.lock);
    s.forwarder = std::move(forward);
}

// Leaves out the forwarder; otherwise processes would send the same change back and forth without
// end.
void DeliverRegistryChangeFromPeer(const RegistryChange& change) { DeliverLocally(change); }

void PublishRegistryChange(const RegistryChange& change) {
    RegistryChangeCallback forward;
    {
        Subscribers& s = TheSubscribers();
        std::lock_guard<std::mutex> guard(s.lock);
        forward = s.forwarder;
    }
    // This process comes first, as forwarding may wait for other processes.
    DeliverLocally(change);
    if (forward) forward(change);
}

bool RegistryKeyIsWithin(const std::u16string& key, const std::u16string& ancestor) {
    if (key.size() < ancestor.size()) return false;
    if (FoldRegistryName(std::u16string_view(key).substr(0, ancestor.size())) != FoldRegistryName(ancestor))
        return false;
    // The prefix must end at a separator: "System\StateX" is not within "System\State". Folding
    // maps unit to unit, so `ancestor.size()` is the right offset in the unfolded key too.
    return key.size() == ancestor.size() || key[ancestor.size()] == u'\\';
}

}  // namespace pal
