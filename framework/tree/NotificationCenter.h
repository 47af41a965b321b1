#pragma once

#include "base/RefCounter.h"
#include "base/String.h"
#include "framework/tree/Invocation.h"

namespace wf {

class Notification;

// Delivers notifications to the observers registered for their name: first
// those of the notification's sender, then those for every sender, each in
// the order of registration.
class NotificationCenter : public ph::RefCounter {
public:
    // The one centre of the process, made on first use.
    static NotificationCenter* DefaultCenter();

    ~NotificationCenter() override = default;

    virtual void PostNotification(Notification* notification) = 0;
    // Retains the observer; a null sender observes every sender. The same
    // observer may be added more than once and is then called once per entry.
    virtual void AddObserver(const ph::string& name, ph::RefCounter* sender, InvocationArg<Notification*>* observer)
        = 0;
    // Removes every entry whose observer calls into target (by the object's
    // own address), under every name and sender.
    virtual void RemoveObserver(void* target) = 0;
};

// Posts the notification of that name from the sender with the value to the
// default centre.
void PostNotification(const ph::string& name, ph::RefCounter* sender, int32_t value);

} // namespace wf
