#pragma once

#include <cstdint>

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "base/String.h"

namespace platform {
class Cursor;
} // namespace platform

namespace pr {
class Animation;
} // namespace pr

namespace wf {

// One mouse cursor of the game: a frame animation drawn at the mouse
// position (its hot spot on the point), an angle, and the system cursor
// shown in the modes where the desktop draws the cursor.
class Cursor : public ph::RefCounter {
public:
    enum : uint32_t {
        // Drawn beside the system arrow in display mode 4.
        DrawInMode4Flag = 1u << 0,
    };

    Cursor();
    ~Cursor() override;

    const ph::string& GetName() const { return name; }
    void SetName(const ph::string& value) { name = value; }
    // Radians.
    float GetAngle() const { return angle; }
    void SetAngle(float value) { angle = value; }
    // Not retained; null when none.
    pr::Animation* GetAnimation() const;
    // Retains the animation.
    void SetAnimation(pr::Animation* animation);
    // The system arrow unless replaced.
    platform::Cursor* GetSystemCursor() const { return systemCursor; }
    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t value) { flags = value; }

private:
    uint32_t flags = 0;
    ph::Pointer<pr::Animation> animation;
    platform::Cursor* systemCursor = nullptr;
    ph::string name;
    float angle = 0.0f;
};

// A cursor with a one-frame animation of the texture; null when either
// name is empty. Autoreleased: the caller stores it before the pool drains.
Cursor* CreateCursorByTextureName(const ph::string& name, const ph::string& textureName);

} // namespace wf
