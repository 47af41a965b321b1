/*
 * Turns mouse buttons on a scene object into named events, and keeps the cursor and the particle
 * systems in a block made on first use. A button handler sends its event through the object's own
 * dispatcher to the listeners added by the screen and by scripts. Removal goes through the owner
 * first; the object detaches itself only when the owner does not find its name. The methods that
 * move the object in the tree hold a reference to it, because losing a parent may drop the last
 * one.
 */
#include "game/screens/GameObject.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "framework/app/Application.h"
#include "framework/particles/ParticleSystem.h"
#include "framework/tree/InvocationScript.h"
#include "game/app/KestinApp.h"
#include "game/screens/GameScreen.h"
#include "game/tasks/Event.h"
#include "render/Animation.h"

// GameScreen registers its own listeners under these same constants, so a change here reaches both
// sides.
const char* const GameObject::leftDownEvent = "InputEvent.Mouse.LeftDown";
const char* const GameObject::leftUpEvent = "InputEvent.Mouse.LeftUp";
const char* const GameObject::rightDownEvent = "InputEvent.Mouse.RightDown";
const char* const GameObject::rightUpEvent = "InputEvent.Mouse.RightUp";

GameObject::GameObject(const ph::string& name)
{
    SetName(name);
}

GameObject::~GameObject() = default;

// The block is made only here. GetCursorName, MouseEnter and the other readers test the pointer
// instead, so a look never allocates.
GameObject::Extras& GameObject::GetExtras()
{
    if (!extras)
        extras = std::make_unique<Extras>();
    return *extras;
}

bool GameObject::UpdateTransform(int stamp)
{
    // The systems are moved only when the base update returns true.
    if (!wf::SpriteElement::UpdateTransform(stamp))
        return false;
    if (!extras)
        return true;
    for (const ph::Pointer<wf::ParticleSystem>& system : extras->particleSystems) {
        system->SetPosition(GetCenter());
        ph::Rect area = system->GetEmiterRect();
        // A rectangle that is not all zero marks a system that emits over the object. An object of
        // 100 by 60 gives it (-50, -30, 100, 60), which is centred on the system's position.
        if (area.minX() != 0 || area.minY() != 0 || area.width() != 0 || area.height() != 0) {
            const ph::Rect& bounds = GetBounds();
            const float w = bounds.width(), h = bounds.height();
            system->SetEmiterRect(-w / 2, -h / 2, w, h, true);
        }
    }
    return true;
}

bool GameObject::HitTest(float x, float y)
{
    if (GetEffectiveOpacity() < 0.2f)
        return false;
    return wf::SpriteElement::HitTest(x, y);
}

void GameObject::RemoveFromScreen()
{
    if (!owner)
        return;
    // The owner gives up its reference during the call, and the object is still needed below.
    ph::Pointer<GameObject> keep(this);
    // For a known object this method runs twice. RemoveObject erases the name and calls back in
    // here; that inner call gets false and does the detaching below, and then the outer call gets
    // true and returns.
    if (owner->RemoveObject(GetName()))
        return;
    MarkDead();
    if (Parent())
        Parent()->Remove(this);
}

void GameObject::AddListener(const ph::string& type, const ph::string& method, const luabind::object& target)
{
    ph::Pointer<EventListener> listener(new wf::ScriptNamedInvocationTargetArg<Event*>(method, target), ph::adopt);
    addEventListener(type, listener.Get());
}

void GameObject::RemoveScriptListener(const ph::string&, const luabind::object&)
{
}

void GameObject::SetCursorName(const ph::string& name)
{
    Extras& own = GetExtras();
    own.cursorName = name;
    // The name has to be stored first, because MouseEnter passes on the stored one. MouseEnter
    // does not read its event, so null will do.
    own.hoverCursor.Reapply([this] { MouseEnter(nullptr); });
}

const ph::string& GameObject::GetCursorName() const
{
    // Gives the returned reference something lasting to point to when there is no block.
    static const ph::string noCursorName;
    return extras ? extras->cursorName : noCursorName;
}

wf::ParticleSystem* GameObject::AddParticleSystem(const ph::string& description, pr::Animation* sprite, bool overObject)
{
    auto* system = ph::Autorelease(new wf::ParticleSystem(sprite, description));
    system->MoveTo(GetX(), GetY());
    Add(system);
    // The small rectangle serves until the next transform change, when UpdateTransform finds it is
    // not zero and puts the object's size in its place.
    if (overObject)
        system->SetEmiterRect(0, 0, 4, 4, true);
    system->Fire();
    system->Update(0);
    // Nothing in the class takes entries out again, so an index counts the systems in the order
    // they were added.
    GetExtras().particleSystems.emplace_back(system);
    return system;
}

wf::ParticleSystem* GameObject::AddParticleSystem(
    const ph::string& description, const ph::string& textureName, bool overObject)
{
    ph::Pointer<pr::Animation> sprite(new pr::Animation(textureName), ph::adopt);
    return AddParticleSystem(description, sprite.Get(), overObject);
}

wf::ParticleSystem* GameObject::GetParticleSystemByIndex(unsigned index) const
{
    if (!extras)
        return nullptr;
    const auto& systems = extras->particleSystems;
    return index < systems.size() ? systems[index].Get() : nullptr;
}

bool GameObject::CanMoveAgainst(wf::Element* element, const char* operation, bool needsParent) const
{
    // The null test comes first because the last test calls the element. An element inside the
    // object would close a cycle if the object went under it.
    const char* refusal = nullptr;
    if (!element)
        refusal = "no element";
    else if (needsParent && !Parent())
        refusal = "the object has no parent";
    else if (element->IsWithin(this))
        refusal = "the element is the object or inside it";
    if (refusal)
        PH_LOG(1, "GameObject \"" << GetName() << "\" " << operation << " refused: " << refusal);
    return refusal == nullptr;
}

void GameObject::AttachJumpTo(wf::Element* target)
{
    if (!CanMoveAgainst(target, "AttachJumpTo", false))
        return;
    ph::Pointer<GameObject> keep(this);
    const ph::Vec2 targetScale(target->GetScaleX(), target->GetScaleY());
    // The target's top-left corner, the zero point for its children. With the target at (100, 50),
    // centre (10, 10) and scale 1 it is (90, 40), so an object at (120, 70) moves to (30, 30).
    const ph::Vec2 origin(
        target->GetX() - target->GetCenter().x * targetScale.x, target->GetY() - target->GetCenter().y * targetScale.y);
    SetPosition(ph::Vec2(GetX() - origin.x, GetY() - origin.y));
    SetScaleVector(ph::Vec2(GetScaleX() / targetScale.x, GetScaleY() / targetScale.y));
    // A mirrored target changes how the angle carries over: a negative x scale flips the sign of
    // the difference, a negative y scale adds half a turn. With angles 0.5 and 0.2, scales (-1, 1)
    // give -0.3 and scales (1, -1) give about 3.44.
    const float s = targetScale.x > 0 ? 1.0f : -1.0f;
    const float t = targetScale.y > 0 ? 0.0f : 3.1415927f;
    SetAngle(s * (GetAngle() - target->GetAngle()) + t);
    target->Add(this);
}

void GameObject::ReplaceBy(wf::Element* replacement)
{
    if (!CanMoveAgainst(replacement, "ReplaceBy", true))
        return;
    ph::Pointer<GameObject> keep(this);
    ph::Pointer<wf::Element> keepReplacement(replacement);
    replacement->SetPosition(GetPosition());
    replacement->SetCenter(GetCenter());
    replacement->SetZ(GetZ());
    // Collected before any child moves, since handing them over while counting by index could skip
    // some. The references keep each child alive between its two parents.
    std::vector<ph::Pointer<wf::Object>> children;
    for (int i = 0; i < GetChildCount(); ++i)
        if (wf::Object* child = GetChildAt(i))
            children.emplace_back(child);
    // Uses the position and centre just copied from this object. At (50, 40) with centre (10, 10)
    // the offset is (40, 30), and a child at (60, 45) goes to (20, 15).
    const ph::Vec2 offset(
        replacement->GetX() - replacement->GetCenter().x, replacement->GetY() - replacement->GetCenter().y);
    for (const ph::Pointer<wf::Object>& child : children) {
        // A child that is no element has no position to shift, but it still moves over.
        if (auto* element = dynamic_cast<wf::Element*>(child.Get()))
            element->SetPosition(ph::Vec2(element->GetX() - offset.x, element->GetY() - offset.y));
        replacement->Add(child.Get());
    }
    // Not null, as CanMoveAgainst refused an object without a parent.
    wf::CompositeObject* parent = Parent();
    parent->Add(replacement);
    parent->Remove(this);
}

void GameObject::Send(const char* type)
{
    // This reference keeps the event alive until the dispatch returns.
    ph::Pointer<Event> event(new Event(type), ph::adopt);
    dispatchEvent(event.Get());
}

bool GameObject::LeftMouseDown(wf::InputEvent*)
{
    Send(leftDownEvent);
    return true;
}

bool GameObject::LeftMouseUp(wf::InputEvent*)
{
    Send(leftUpEvent);
    return true;
}

bool GameObject::RightMouseDown(wf::InputEvent*)
{
    Send(rightDownEvent);
    return true;
}

bool GameObject::RightMouseUp(wf::InputEvent*)
{
    Send(rightUpEvent);
    return true;
}

bool GameObject::MouseEnter(wf::InputEvent*)
{
    // Without a cursor name there is nothing to show or restore.
    if (extras)
        extras->hoverCursor.Enter(extras->cursorName);
    return true;
}

bool GameObject::MouseExit(wf::InputEvent*)
{
    if (extras)
        extras->hoverCursor.Exit();
    return true;
}
