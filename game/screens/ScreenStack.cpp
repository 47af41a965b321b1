#include "game/screens/ScreenStack.h"

#include "base/Log.h"
#include "framework/app/Application.h"
#include "game/screens/Screen.h"

#include <algorithm>
#include <sstream>

namespace {

// "[0x...] {name} (refCount=R)", R in hexadecimal.
ph::string DescribeWithCount(const Screen& screen)
{
    std::ostringstream text;
    text << screen.Describe() << " (refCount=" << std::uppercase << std::hex << screen.GetCount() << ")";
    return text.str();
}

} // namespace

ScreenStack::ScreenStack(wf::Application* owner)
    : owner(owner)
{
}

ScreenStack::~ScreenStack()
{
    RemoveAll();
}

bool ScreenStack::Push(Screen* screen)
{
    if (!screen) {
        PH_LOG(1, "push of a null screen ignored");
        return false;
    }
    PH_LOG(2, ">-- try push in stack(" << screens.size() << ") screen " << DescribeWithCount(*screen));
    // Load may drop every other reference.
    ph::Pointer<Screen> keep(screen);
    if (screen->screenStack || Contains(screen)) {
        PH_LOG(1, "screen " << screen->Describe() << " is already on a screen stack; push refused");
        return false;
    }
    if (!screen->loaded) {
        if (!screen->Load())
            return false;
        screen->loaded = true;
        // Load may have pushed it already.
        if (screen->screenStack || Contains(screen)) {
            PH_LOG(1, "screen " << screen->Describe() << " is already on a screen stack; push refused");
            return false;
        }
    }
    int z = 0;
    if (Screen* top = Top()) {
        top->Stop();
        z = top->GetZ() + 1;
    }
    if (screen->GetZ() == 0 && z != 0)
        screen->SetZ(z);
    screen->SetScreenStack(this);
    screens.push_back(keep);
    if (owner)
        owner->Add(screen);
    ++pushCount;
    UpdateOwnerInputTarget();
    // The count in the line is the holders', without this call's own.
    keep.Reset();
    PH_LOG(2, "==> OK pushed (" << screens.size() << ") screen " << DescribeWithCount(*screen));
    return true;
}

Screen* ScreenStack::Top() const
{
    return screens.empty() ? nullptr : screens.back().Get();
}

void ScreenStack::Pop()
{
    if (Screen* top = Top())
        Remove(top);
}

void ScreenStack::Remove(Screen* screen)
{
    if (!screen || !Contains(screen))
        return;
    PH_LOG(2, "--< pop from stack(" << screens.size() << ") screen " << DescribeWithCount(*screen));
    // Dropping the entry may drop the last reference.
    ph::Pointer<Screen> keep(screen);
    screen->Leave();
    // The leave hook may have taken it off already.
    auto found = std::find(screens.begin(), screens.end(), keep);
    if (found == screens.end())
        return;
    screen->SetScreenStack(nullptr);
    bool wasTop = found + 1 == screens.end();
    screens.erase(found);
    if (wasTop && !screens.empty())
        screens.back()->Go();
    --pushCount;
    PH_LOG(2, "<== OK popped (" << screens.size() << ") screen [" << screen->AddressText() << "]");
    UpdateOwnerInputTarget();
}

void ScreenStack::Clear()
{
    RemoveAll();
    UpdateOwnerInputTarget();
}

wf::Object* ScreenStack::GetRoot() const
{
    return owner;
}

bool ScreenStack::Contains(const Screen* screen) const
{
    return std::any_of(screens.begin(), screens.end(), [&](const ph::Pointer<Screen>& s) { return s.Get() == screen; });
}

void ScreenStack::RemoveAll()
{
    while (!screens.empty()) {
        // Still listed while it leaves; the leave hook may change the stack.
        ph::Pointer<Screen> screen = screens.back();
        screen->Leave();
        auto found = std::find(screens.begin(), screens.end(), screen);
        // Taken off by the hook already, as a removal does.
        if (found == screens.end())
            continue;
        screen->SetScreenStack(nullptr);
        if (owner)
            owner->Remove(screen.Get());
        screens.erase(found);
    }
    pushCount = 0;
}

void ScreenStack::UpdateOwnerInputTarget()
{
    if (owner)
        owner->UpdateInputTarget();
}
