/*
 * Stores the name, the value and the unretained sender pointer for delivery.
 */
#include "framework/tree/Notification.h"

namespace wf {

Notification::Notification(const ph::string& name_, ph::RefCounter* sender_, int32_t value_)
    : name(name_)
    , sender(sender_)
    , value(value_)
{
}

} // namespace wf
