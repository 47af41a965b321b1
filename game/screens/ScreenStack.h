#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"

#include <vector>

namespace wf {
class Application;
class Object;
} // namespace wf

class Screen;

// The screens the player has opened, bottom first. Pushing loads a screen
// once, stops the one it covers, lays it above and hands it the keyboard;
// removing makes it leave and resumes the new top. Screens stay children of
// the owner after they leave, until something destroys them.
class ScreenStack : public ph::RefCounter {
public:
    // The owner takes the screens as children and routes the input.
    explicit ScreenStack(wf::Application* owner);
    // Leaves and removes every screen; no input-target update from here.
    ~ScreenStack() override;

    // Pushes the screen; false when refused (null, already on a stack, or
    // its Load failed), leaving everything unchanged.
    bool Push(Screen* screen);
    // The top screen, not retained; null when empty.
    Screen* Top() const;
    void Pop();
    // Makes the screen leave and takes it off the stack; nothing when it
    // is not on this stack.
    void Remove(Screen* screen);
    // Every screen leaves, top first, and is removed from the owner; then
    // the owner updates its input target.
    void Clear();
    // The owner application.
    wf::Object* GetRoot() const;

    int GetScreenCount() const { return static_cast<int>(screens.size()); }
    bool Contains(const Screen* screen) const;

private:
    // Clear without the input-target update.
    void RemoveAll();
    void UpdateOwnerInputTarget();

    int pushCount = 0;
    std::vector<ph::Pointer<Screen>> screens;
    wf::Application* owner;
};
