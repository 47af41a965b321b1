/*
 * Keeps a scene's objects in a map by name and passes their mouse events to the onGameObject
 * handlers. CreateObject puts the screen's listeners on each new object; an event then reaches an
 * OnObject method, which looks up the sender's name before it calls the handler. A left release on
 * the object pressed last also makes a click. Removing an object or destroying the screen cuts
 * owner and listeners, so an object that lives on does not call back into the screen. The random
 * selections walk the map through shuffled orders shared by all screens.
 */
#include "game/screens/GameScreen.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "framework/tree/InputEvent.h"
#include "game/screens/GameObject.h"
#include "game/tasks/Event.h"
#include "game/tasks/Task.h"

#include <cstdlib>
#include <utility>

namespace {

// A part matches anywhere in the name: "door" also excludes "backdoor_key".
bool Excluded(const ph::string& name, const std::vector<ph::string>& exclusions)
{
    for (const ph::string& part : exclusions)
        if (name.find(part) != ph::string::npos)
            return true;
    return false;
}

// The order the random selections walk: reshuffled every 100 calls or when
// the number of objects changes. One per kind of selection, for all screens.
struct RandomOrder {
    std::vector<int> order;
    int size = 0;
    int countdown = 0;

    // The size n must be that of the list the order will index. Another n rebuilds the order at
    // once, since old numbers could point past the end of a shorter list.
    void Refresh(int n)
    {
        if (countdown <= 0 || size != n) {
            size = n;
            order.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i)
                order[static_cast<std::size_t>(i)] = i;
            // Swaps a random place below i with place i - 1, going down from the end. For n = 3
            // that is one of places 0 to 2 with place 2, then 0 or 1 with place 1. Each number
            // stays in the order exactly once.
            for (int i = n; i >= 2; --i)
                std::swap(order[static_cast<std::size_t>(std::rand() % i)], order[static_cast<std::size_t>(i - 1)]);
            countdown = 100;
        }
        --countdown;
    }
};

// The button event types, built once for all the objects.
struct ObjectEventTypes {
    const ph::string leftDown { GameObject::leftDownEvent };
    const ph::string leftUp { GameObject::leftUpEvent };
    const ph::string rightDown { GameObject::rightDownEvent };
    const ph::string rightUp { GameObject::rightUpEvent };
};

const ObjectEventTypes& EventTypes()
{
    static const ObjectEventTypes types;
    return types;
}

RandomOrder objectsOrder;
RandomOrder indicesOrder;

// Gives up to count objects, none of them twice, and fewer when the exclusions leave too few.
std::vector<GameObject*> Pick(
    RandomOrder& state, const std::vector<GameObject*>& all, int count, const std::vector<ph::string>& exclusions)
{
    std::vector<GameObject*> picks;
    if (all.empty())
        return picks;
    const int n = static_cast<int>(all.size());
    state.Refresh(n);
    int p = std::rand() % n;
    // Tested after Refresh, so a request for 0 objects still uses up one of the 100 calls.
    if (count <= 0)
        return picks;
    // One full turn around the order from a random start: with n = 5 and p = 3 it visits places 3,
    // 4, 0, 1, 2.
    for (int step = 0; step < n; ++step) {
        if (p >= n)
            p = 0;
        GameObject* object = all[static_cast<std::size_t>(state.order[static_cast<std::size_t>(p)])];
        ++p;
        if (Excluded(object->GetName(), exclusions))
            continue;
        picks.push_back(object);
        if (static_cast<int>(picks.size()) >= count)
            break;
    }
    return picks;
}

} // namespace

// The listeners are bound to this screen and made once, so LetGo can later remove the very ones
// that CreateObject added.
GameScreen::GameScreen(const ph::string& name)
    : ScriptedScreen(name)
    , leftDownListener(new wf::InvocationImplArg<GameScreen, Event*>(this, &GameScreen::OnObjectLeftDown), ph::adopt)
    , leftUpListener(new wf::InvocationImplArg<GameScreen, Event*>(this, &GameScreen::OnObjectLeftUp), ph::adopt)
    , rightDownListener(new wf::InvocationImplArg<GameScreen, Event*>(this, &GameScreen::OnObjectRightDown), ph::adopt)
    , rightUpListener(new wf::InvocationImplArg<GameScreen, Event*>(this, &GameScreen::OnObjectRightUp), ph::adopt)
{
}

GameScreen::~GameScreen()
{
    // Objects may outlive the screen: none keeps a listener of its scene.
    for (auto& entry : objects) {
        // Drops the script's listeners as well, unlike LetGo, which takes off only the screen's
        // own.
        entry.second->removeAllEventListeners();
        entry.second->SetOwner(nullptr);
    }
}

// Undoes what CreateObject tied to the screen; listeners added by scripts stay on the object.
void GameScreen::LetGo(GameObject* object)
{
    const ObjectEventTypes& types = EventTypes();
    object->removeEventListener(types.leftDown, leftDownListener.Get());
    object->removeEventListener(types.leftUp, leftUpListener.Get());
    object->removeEventListener(types.rightDown, rightDownListener.Get());
    object->removeEventListener(types.rightUp, rightUpListener.Get());
    object->SetOwner(nullptr);
}

wf::SpriteElement* GameScreen::CreateObject(const ph::string& name, pr::Animation* animation, float x, float y, int z,
    float degrees, float scaleX, float scaleY)
{
    // Finds either the object of that name or the place where it belongs, which the insertion
    // below uses as its hint. An existing object comes back as it stands, and the other arguments
    // are ignored.
    auto slot = objects.lower_bound(name);
    if (slot != objects.end() && slot->first == name)
        return slot->second.Get();
    auto* object = ph::Autorelease(new GameObject(name));
    object->SetOwner(this);
    object->SetAnimation(animation);
    object->SetXY(x, y);
    object->SetZ(z);
    // Angles are kept in radians: 90 degrees become about 1.5708.
    object->SetAngle(degrees * 3.1415927f / 180.0f);
    object->SetScaleXY(scaleX, scaleY);
    objects.emplace_hint(slot, name, object);
    // The counter only rises, so the id of a removed object is not given out again.
    object->SetId(nextId++);
    const ObjectEventTypes& types = EventTypes();
    object->addEventListener(types.leftDown, leftDownListener.Get());
    object->addEventListener(types.leftUp, leftUpListener.Get());
    object->addEventListener(types.rightDown, rightDownListener.Get());
    object->addEventListener(types.rightUp, rightUpListener.Get());
    // The position is not converted, so x and y count from whichever parent the object gets here.
    if (objectsRoot)
        objectsRoot->Add(object);
    else
        Add(object);
    return object;
}

bool GameScreen::RemoveObject(const ph::string& name)
{
    auto found = objects.find(name);
    if (found == objects.end())
        return false;
    // Holds the object while the map's entry goes away and through all the steps below.
    ph::Pointer<GameObject> object = found->second;
    // Must come before RemoveFromScreen, which calls this method again: with the name still in the
    // map, the two would call each other without end.
    objects.erase(found);
    // The map's reference goes to the pool.
    object->AddRef();
    // A caller further up the stack can go on using the object until the pool drains.
    ph::Autorelease(object.Get());
    // Otherwise a later object at the same address could be taken for the pressed one.
    if (pressed == object.Get())
        pressed = nullptr;
    // The name is gone: the object detaches itself.
    object->RemoveFromScreen();
    // Comes last because RemoveFromScreen returns at once without an owner, and the object would
    // stay in the tree.
    LetGo(object.Get());
    return true;
}

GameObject* GameScreen::GetGameObjectByName(const ph::string& name) const
{
    auto found = objects.find(name);
    return found == objects.end() ? nullptr : found->second.Get();
}

// Compares ids, not places in the map; after a removal the ids have gaps.
GameObject* GameScreen::GetObjectAtIndex(int id) const
{
    for (const auto& entry : objects)
        if (entry.second->GetId() == id)
            return entry.second.Get();
    return nullptr;
}

// While the set of objects stays the same, so does this order, and the shuffled indices keep
// meaning the same objects.
std::vector<GameObject*> GameScreen::InNameOrder() const
{
    std::vector<GameObject*> all;
    all.reserve(objects.size());
    for (const auto& entry : objects)
        all.push_back(entry.second.Get());
    return all;
}

std::vector<GameObject*> GameScreen::GetAllObjects() const
{
    return InNameOrder();
}

void GameScreen::SetObjectsRoot(wf::Element* root)
{
    if (!root || root == objectsRoot.Get())
        return;
    // The screen cannot hold its own place in the tree: the root would keep
    // it in a cycle, and the next root would kill it.
    if (IsWithin(root)) {
        PH_LOG(1, "objects root refused: \"" << root->GetName() << "\" is the screen or holds it");
        return;
    }
    // Keeps the new root alive while it changes its place in the tree.
    ph::Pointer<wf::Element> keep(root);
    Add(root);
    // Converts each object's position, scale and angle to the new root, which is already in the
    // tree.
    for (const auto& entry : objects)
        entry.second->AttachJumpTo(root);
    // Runs after the objects have moved, so they are not taken out along with the old root.
    if (objectsRoot) {
        objectsRoot->MarkDead();
        if (objectsRoot->Parent())
            objectsRoot->Parent()->Remove(objectsRoot.Get());
    }
    // Assigned last, since this member keeps the old root alive through the steps above.
    objectsRoot = root;
}

GameObject* GameScreen::GetRandomObject(const std::vector<ph::string>& exclusions) const
{
    if (objects.empty())
        return nullptr;
    const std::vector<GameObject*> all = InNameOrder();
    GameObject* object = nullptr;
    // Three tries, after which the last draw is returned even if it is excluded. When half of the
    // objects are excluded, that happens in about one call of eight.
    for (int draw = 0; draw < 3; ++draw) {
        object = all[static_cast<std::size_t>(std::rand() % static_cast<int>(all.size()))];
        if (!Excluded(object->GetName(), exclusions))
            return object;
    }
    return object;
}

std::vector<GameObject*> GameScreen::GetRandomObjects(int count, const std::vector<ph::string>& exclusions) const
{
    // This order and the one for indices count down separately, so calls of one kind do not
    // reshuffle the other.
    return Pick(objectsOrder, InNameOrder(), count, exclusions);
}

// The results are object ids, to be looked up with GetObjectAtIndex; they are not places in the
// list.
std::vector<int> GameScreen::GetRandomObjectsIndices(int count, const std::vector<ph::string>& exclusions) const
{
    std::vector<int> ids;
    for (GameObject* object : Pick(indicesOrder, InNameOrder(), count, exclusions))
        ids.push_back(object->GetId());
    return ids;
}

void GameScreen::SetTask(Task* newTask)
{
    task = newTask;
}

// This handler and those after it accept the event and do nothing else. The OnObject methods
// ignore the result, while LeftMouseDown and RightMouseDown pass theirs on.
bool GameScreen::onGameObjectLeftDown(GameObject*)
{
    return true;
}

bool GameScreen::onGameObjectLeftUp(GameObject*)
{
    return true;
}

bool GameScreen::onGameObjectClick(GameObject*)
{
    return true;
}

bool GameScreen::onGameObjectRightDown(GameObject*)
{
    return true;
}

bool GameScreen::onGameObjectRightUp(GameObject*)
{
    return true;
}

bool GameScreen::onLeftMouseDown(const ph::Vec2&)
{
    return true;
}

bool GameScreen::onRightMouseDown(const ph::Vec2&)
{
    return true;
}

bool GameScreen::LeftMouseDown(wf::InputEvent* event)
{
    // A null event reports false and does not reach the handler.
    return event && onLeftMouseDown(ph::Vec2(event->x, event->y));
}

bool GameScreen::RightMouseDown(wf::InputEvent* event)
{
    return event && onRightMouseDown(ph::Vec2(event->x, event->y));
}

// Compares the object as well as the name, since a new object may have taken the name of a removed
// one.
bool GameScreen::Holds(GameObject* object) const
{
    auto found = objects.find(object->GetName());
    return found != objects.end() && found->second.Get() == object;
}

// Null when the event is null, when its origin is no GameObject, or when the origin's name is
// empty or not in the map.
GameObject* GameScreen::KnownOrigin(Event* event) const
{
    GameObject* object = event ? dynamic_cast<GameObject*>(event->GetOrigin()) : nullptr;
    if (!object || object->GetName().empty() || objects.find(object->GetName()) == objects.end())
        return nullptr;
    return object;
}

void GameScreen::OnObjectLeftDown(Event* event)
{
    GameObject* object = KnownOrigin(event);
    if (!object)
        return;
    // The handler may remove the object or let go of the screen, and both are used after it
    // returns.
    ph::Pointer<GameScreen> keepScreen(this);
    ph::Pointer<GameObject> keep(object);
    onGameObjectLeftDown(object);
    // The script may have taken the object out of the scene.
    pressed = Holds(object) ? object : nullptr;
}

void GameScreen::OnObjectLeftUp(Event* event)
{
    GameObject* object = KnownOrigin(event);
    if (!object)
        return;
    ph::Pointer<GameScreen> keepScreen(this);
    ph::Pointer<GameObject> keep(object);
    onGameObjectLeftUp(object);
    // The release handler has already run. If it removed the object, RemoveObject set pressed to
    // null and no click follows.
    if (object == pressed)
        onGameObjectClick(object);
    // Cleared after each release on a known object: a press on one object and a release on another
    // makes no click, and neither does a later release on the first.
    pressed = nullptr;
}

void GameScreen::OnObjectRightDown(Event* event)
{
    if (GameObject* object = KnownOrigin(event)) {
        // Only the screen is held here, as nothing uses the object after the handler. The right
        // button makes no click, so pressed stays as it is.
        ph::Pointer<GameScreen> keepScreen(this);
        onGameObjectRightDown(object);
    }
}

void GameScreen::OnObjectRightUp(Event* event)
{
    if (GameObject* object = KnownOrigin(event)) {
        ph::Pointer<GameScreen> keepScreen(this);
        onGameObjectRightUp(object);
    }
}
