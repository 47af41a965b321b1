#include "base/WeakPointer.h"

#include <unordered_map>

namespace ph {

namespace {

// Live cells by object. Never destroyed: objects may die during static
// destruction at program exit and still look themselves up here.
std::unordered_map<const RefCounter*, WeakLink*>& LiveLinks()
{
    static auto* links = new std::unordered_map<const RefCounter*, WeakLink*>();
    return *links;
}

} // namespace

WeakLink* WeakLink::ForObject(RefCounter* object)
{
    if (!object)
        return nullptr;
    auto& links = LiveLinks();
    auto found = links.find(object);
    if (found != links.end())
        return found->second;
    WeakLink* link = new WeakLink(object);
    links.emplace(object, link);
    return link;
}

void WeakLink::Release()
{
    if (--holders > 0)
        return;
    if (object)
        LiveLinks().erase(object);
    delete this;
}

void ClearWeakLinks(RefCounter* dying)
{
    auto& links = LiveLinks();
    if (links.empty())
        return;
    auto found = links.find(dying);
    if (found == links.end())
        return;
    found->second->object = nullptr;
    links.erase(found);
}

} // namespace ph
