#pragma once

#include "base/Pointer.h"
#include "base/WeakPointer.h"
#include "framework/NotificationCenter.h"

#include <map>
#include <vector>

namespace wf {

// The default centre. Senders are watched weakly: the entries of a sender
// that died match nothing and are dropped.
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

    std::map<ph::string, SenderEntries> observers;
};

} // namespace wf
