#pragma once

#include "base/Pointer.h"
#include "base/WeakPointer.h"
#include "framework/tree/NotificationCenter.h"

#include <map>
#include <vector>

namespace wf {

// The default centre. Senders are watched weakly: the entries of a sender
// that died match nothing and are dropped. An observer removed while a post
// runs is not called later in it; one added waits for the next post.
class NotificationCenterImpl : public NotificationCenter {
public:
    void PostNotification(Notification* notification) override;
    void AddObserver(const ph::string& name, ph::RefCounter* sender, InvocationArg<Notification*>* observer) override;
    void RemoveObserver(void* target) override;

    // Entries kept under the name (tests): one per registration.
    size_t CountObservers(const ph::string& name) const;

private:
    using Observers = std::vector<ph::Pointer<InvocationArg<Notification*>>>;
    struct SenderEntry {
        // Null for every sender.
        ph::RefCounter* sender = nullptr;
        ph::WeakPointer<ph::RefCounter> watch;
        Observers observers;
        bool Matches(const ph::RefCounter* candidate) const;
        bool IsDead() const { return sender && !watch.Get(); }
    };
    using SenderEntries = std::vector<SenderEntry>;

    // A copy of the observers of (name, sender), taken before any is called.
    Observers ObserversOf(const ph::string& name, const ph::RefCounter* sender);
    void Prune(const ph::string& name);
    // Whether the observer was removed while a post runs.
    bool WasRemoved(const InvocationArg<Notification*>* observer) const;

    std::map<ph::string, SenderEntries> observers;
    // Posts running, nested ones included, and the observers removed meanwhile.
    int posting = 0;
    Observers removedWhilePosting;
};

} // namespace wf
