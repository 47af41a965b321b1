#pragma once

#include "base/String.h"
#include "framework/tree/Element.h"

namespace pr {
class Animation;
}

namespace wf {
class SpriteElement;
}

class ScreenStack;

// One full page of the game. Takes every pointer event its children miss,
// belongs to at most one screen stack, and gives scripts a small toolkit:
// sprites on it, searches of its subtree, fades. Scripts know it as
// "BaseScreen"; its concrete form is ScriptedScreen.
class Screen : public wf::Element {
public:
    explicit Screen(const ph::string& name);
    ~Screen() override;

    // Frame passes
    // Updates the children unless dead; false once dead.
    bool Update(float dt) override;
    // True everywhere: the top screen catches every miss.
    bool HitTest(float x, float y) override;

    // Toolkit
    // A new sprite child (angle in degrees) whose next responder is this
    // screen. Autoreleased; the screen holds it.
    virtual wf::SpriteElement* CreateObject(const ph::string& name, pr::Animation* animation, float x, float y, int z,
        float degrees, float scaleX, float scaleY);
    // The first element of that name in the subtree; null when none.
    virtual wf::Element* GetElementByName(const ph::string& name) const;
    // The first element, depth first, whose name contains the text; null
    // when none (or the search budget ran out).
    virtual wf::Element* FindFirstElementByString(const ph::string& text) const;

    // Life cycle
    // Called once, by the first successful push.
    virtual bool Load() = 0;
    // Leaves the stack the screen is on; nothing when on none.
    virtual void Unload();
    virtual bool Enter() = 0;
    virtual bool Leave() = 0;
    // Fades the opacity from 0 to 1 in 0.25 s.
    virtual void FadeIn();
    // Leaves the stack at once, fades to 0 in 0.25 s, then destroys itself.
    virtual void FadeOut();

    // Stack link, written by the stack (both log a warning line)
    void SetScreenStack(ScreenStack* stack);
    ScreenStack* GetScreenStack() const;

    bool IsLoaded() const { return loaded; }
    bool IsEntered() const { return entered; }

    // How the log lines show a screen: "0x" and at least 8 upper-case hex
    // digits of its address; "[address] {name}".
    ph::string AddressText() const;
    ph::string Describe() const;

protected:
    void SetEntered(bool value) { entered = value; }

private:
    friend class ScreenStack;

    ScreenStack* screenStack = nullptr;
    bool loaded = false;
    bool entered = false;
};
