/*
 * Keeps observers in a map from name to sender entries and delivers each post from copied lists,
 * so observers may change the tables while they are called. Adding and posting first prune the
 * name's entries of dead senders, while removal sweeps every name. Observers taken out during a
 * post are also held in a shared list, which delivery checks before each call and the outermost
 * post empties. References are dropped only after the tables are consistent, since a destructor
 * may call back in.
 */
#include "framework/tree/NotificationCenterImpl.h"

#include "framework/tree/Notification.h"

#include <algorithm>
#include <iterator>

namespace wf {

NotificationCenter* NotificationCenter::DefaultCenter()
{
    static ph::Pointer<NotificationCenter> center(new NotificationCenterImpl, ph::adopt);
    return center.Get();
}

void PostNotification(const ph::string& name, ph::RefCounter* sender, int32_t value)
{
    // Adopting takes over the creation reference, so the notification is released on return unless
    // an observer retained it.
    ph::Pointer<Notification> notification(new Notification(name, sender, value), ph::adopt);
    NotificationCenter::DefaultCenter()->PostNotification(notification.Get());
}

bool NotificationCenterImpl::SenderEntry::Matches(const ph::RefCounter* candidate) const
{
    // An entry for every sender matches only a null candidate, so a lookup for one sender never
    // includes it.
    if (!sender)
        return !candidate;
    // The address alone is not enough: a new object may occupy a dead sender's address, but the
    // watch is then null.
    return sender == candidate && watch.Get() == candidate;
}

NotificationCenterImpl::Observers NotificationCenterImpl::ObserversOf(
    const ph::string& name, const ph::RefCounter* sender)
{
    auto found = observers.find(name);
    if (found == observers.end())
        return Observers();
    // The first match suffices, because AddObserver appends to a matching entry instead of making
    // a second one.
    for (const SenderEntry& entry : found->second)
        if (entry.Matches(sender))
            return entry.observers;
    return Observers();
}

void NotificationCenterImpl::PostNotification(Notification* notification)
{
    if (!notification)
        return;
    // Keeps the notification alive even if an observer drops the last outside reference.
    ph::Pointer<Notification> keep(notification);
    const ph::string name = notification->GetName();
    Prune(name);
    // Counts the post while it runs; the last one to end lets the removed
    // observers go (an observer's destructor may post or observe).
    struct PostScope {
        explicit PostScope(NotificationCenterImpl& center_)
            : center(center_)
        {
            ++center.posting;
        }
        ~PostScope()
        {
            // With a post nested in another, the count goes from 2 to 1 here and the list stays,
            // as the outer post still checks it.
            if (--center.posting > 0)
                return;
            // Swapped out first, so the member is already empty when destructors run and possibly
            // start another post.
            Observers released;
            released.swap(center.removedWhilePosting);
        }
        NotificationCenterImpl& center;
    } scope(*this);
    // Copies: an observer may add or remove observers while the post runs.
    // One added waits for the next post; one removed is not called again,
    // its target may be gone.
    Observers senders = ObserversOf(name, notification->GetSender());
    for (auto& observer : senders)
        if (!WasRemoved(observer.Get()))
            observer->Invoke(notification);
    // Without a sender the first lookup already found the entry for every sender; a second pass
    // would call those observers twice.
    if (notification->GetSender()) {
        Observers everyone = ObserversOf(name, nullptr);
        for (auto& observer : everyone)
            if (!WasRemoved(observer.Get()))
                observer->Invoke(notification);
    }
}

bool NotificationCenterImpl::WasRemoved(const InvocationArg<Notification*>* observer) const
{
    for (const auto& removed : removedWhilePosting)
        if (removed.Get() == observer)
            return true;
    return false;
}

void NotificationCenterImpl::AddObserver(
    const ph::string& name, ph::RefCounter* sender, InvocationArg<Notification*>* observer)
{
    if (!observer)
        return;
    // Must precede taking the reference below, since pruning can erase the name's whole map node.
    Prune(name);
    SenderEntries& entries = observers[name];
    for (SenderEntry& entry : entries) {
        if (entry.Matches(sender)) {
            entry.observers.emplace_back(observer);
            return;
        }
    }
    SenderEntry entry;
    entry.sender = sender;
    entry.watch = sender;
    entry.observers.emplace_back(observer);
    entries.push_back(std::move(entry));
}

void NotificationCenterImpl::RemoveObserver(void* target)
{
    // Null is what GetTarget returns by default, so going on would remove every observer without a
    // native target.
    if (!target)
        return;
    // Released only once the tables are consistent again: an observer's
    // destructor may post or observe.
    Observers removed;
    SenderEntries dropped;
    for (auto& [name, entries] : observers) {
        for (SenderEntry& entry : entries) {
            // Stable, so the remaining observers keep their registration order: removing A from A,
            // B, A, C leaves B, C in front and both A entries at the end.
            auto kept = std::stable_partition(entry.observers.begin(), entry.observers.end(),
                [target](const ph::Pointer<InvocationArg<Notification*>>& observer) {
                    return observer->GetTarget() != target;
                });
            // Held until the posts end, so no other observer takes the address.
            if (posting > 0)
                removedWhilePosting.insert(removedWhilePosting.end(), kept, entry.observers.end());
            // Comes after the copy above, which needs the pointers before they are moved from.
            std::move(kept, entry.observers.end(), std::back_inserter(removed));
            entry.observers.erase(kept, entry.observers.end());
        }
        auto live = std::stable_partition(entries.begin(), entries.end(),
            [](const SenderEntry& entry) { return !entry.observers.empty() && !entry.IsDead(); });
        std::move(live, entries.end(), std::back_inserter(dropped));
        entries.erase(live, entries.end());
    }
    // Empty names are erased in a separate loop, because erasing inside the range-based loop would
    // invalidate its iterator.
    for (auto it = observers.begin(); it != observers.end();)
        it = it->second.empty() ? observers.erase(it) : std::next(it);
}

void NotificationCenterImpl::Prune(const ph::string& name)
{
    auto found = observers.find(name);
    if (found == observers.end())
        return;
    SenderEntries& entries = found->second;
    // Takes the dead entries out of the table, so their observers are released on return, after
    // the erasing is done.
    SenderEntries dropped;
    auto live = std::stable_partition(
        entries.begin(), entries.end(), [](const SenderEntry& entry) { return !entry.IsDead(); });
    std::move(live, entries.end(), std::back_inserter(dropped));
    entries.erase(live, entries.end());
    if (entries.empty())
        observers.erase(found);
}

// Does not prune, so entries of a dead sender count until a post, an addition or a removal drops
// them.
size_t NotificationCenterImpl::CountObservers(const ph::string& name) const
{
    auto found = observers.find(name);
    size_t count = 0;
    if (found != observers.end())
        for (const SenderEntry& entry : found->second)
            count += entry.observers.size();
    return count;
}

} // namespace wf
