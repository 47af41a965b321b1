#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/SpriteElement.h"
#include "game/gui/HoverCursor.h"
#include "game/tasks/EventDispatcher.h"

#include <luabind/object.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace pr {
class Animation;
}

namespace wf {
class ParticleSystem;
} // namespace wf

class GameScreen;

// A thing in a scene the player points at and clicks. Every button press
// and release on it becomes a named event ("InputEvent.Mouse.LeftDown" and
// the others) for its listeners, first of all its game screen. It shows its
// own cursor while hovered and carries particle systems that follow it.
// Made only by GameScreen::CreateObject.
class GameObject : public wf::SpriteElement, public EventDispatcher {
public:
    explicit GameObject(const ph::string& name);
    ~GameObject() override;

    // Frame passes
    // The sprite's update, then the particle systems follow the hot spot.
    bool UpdateTransform(int stamp) override;
    // Not hit below an effective opacity of 0.2; else the sprite's test.
    bool HitTest(float x, float y) override;

    // Screen
    // Asks the owner to remove it; detaches itself when the owner does not
    // know it. Nothing without an owner.
    virtual void RemoveFromScreen();
    // Not owned; null once the screen let it go.
    GameScreen* GetOwner() const { return owner; }
    void SetOwner(GameScreen* screen) { owner = screen; }
    int GetId() const { return id; }
    void SetId(int value) { id = value; }

    // Listeners
    // target[method] (target, event) for events of that type, after the
    // screen's own listener; its errors are dropped.
    virtual void AddListener(const ph::string& type, const ph::string& method, const luabind::object& target);
    // Nothing calls it.
    virtual void RemoveScriptListener(const ph::string& type, const luabind::object& target);

    // Cursor
    // The application's named cursor shown while hovered; a change while
    // hovered shows at once, and leaving still restores the cursor from
    // before the hover.
    void SetCursorName(const ph::string& name);
    const ph::string& GetCursorName() const;

    // Particle systems: children that follow the object. The result is
    // autoreleased and held by the object. Emitting over the object sizes
    // the emitter to the object's bounds at each transform change.
    wf::ParticleSystem* AddParticleSystem(const ph::string& description, pr::Animation* sprite, bool overObject);
    wf::ParticleSystem* AddParticleSystem(
        const ph::string& description, const ph::string& textureName, bool overObject);
    // Not retained; null when out of range.
    wf::ParticleSystem* GetParticleSystemByIndex(unsigned index) const;

    // Moving in the tree. Both refuse, with a warning line, null and the
    // object itself or one of its descendants; ReplaceBy also an object
    // without a parent.
    // Becomes a child of the target, its position, scale and angle
    // converted (exactly only for an unscaled, unrotated target).
    void AttachJumpTo(wf::Element* target);
    // The replacement takes the object's place, z and hot spot in its
    // parent and inherits its children; the object is detached.
    void ReplaceBy(wf::Element* replacement);

    // Responder part: the four buttons dispatch and report handled; entering
    // and leaving show and restore the cursor.
    bool LeftMouseDown(wf::InputEvent* event) override;
    bool LeftMouseUp(wf::InputEvent* event) override;
    bool RightMouseDown(wf::InputEvent* event) override;
    bool RightMouseUp(wf::InputEvent* event) override;
    bool MouseEnter(wf::InputEvent* event) override;
    bool MouseExit(wf::InputEvent* event) override;

    // Event types the buttons send.
    static const char* const leftDownEvent;
    static const char* const leftUpEvent;
    static const char* const rightDownEvent;
    static const char* const rightUpEvent;

private:
    // A new event of that type on this object's dispatcher.
    void Send(const char* type);
    // Whether the object may move under or hand its place to the element;
    // handing its place needs a parent.
    bool CanMoveAgainst(wf::Element* element, const char* operation, bool needsParent) const;

    // What few objects use, made on first use: a scene holds many objects.
    struct Extras {
        std::vector<ph::Pointer<wf::ParticleSystem>> particleSystems;
        ph::string cursorName;
        HoverCursor hoverCursor;
    };
    Extras& GetExtras();

    std::unique_ptr<Extras> extras;
    GameScreen* owner = nullptr;
    int32_t id = 0;
};
