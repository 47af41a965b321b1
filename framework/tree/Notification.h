#pragma once

#include "base/RefCounter.h"
#include "base/String.h"

#include <cstdint>

namespace wf {

// A named broadcast from one native object; the poster releases it after
// posting.
class Notification : public ph::RefCounter {
public:
    // The sender is not retained; null means no sender.
    Notification(const ph::string& name, ph::RefCounter* sender, int32_t value);

    const ph::string& GetName() const { return name; }
    ph::RefCounter* GetSender() const { return sender; }
    int32_t GetValue() const { return value; }

private:
    ph::string name;
    ph::RefCounter* sender;
    int32_t value;
};

} // namespace wf
