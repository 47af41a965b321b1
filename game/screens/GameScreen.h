#pragma once

#include "base/Pointer.h"
#include "base/String.h"
#include "base/Vector.h"
#include "game/screens/ScriptedScreen.h"
#include "game/tasks/EventDispatcher.h"

#include <cstdint>
#include <map>
#include <vector>

class Event;
class GameObject;
class Task;

// A scripted screen holding a scene of named game objects. It turns their
// button events into the script calls a point-and-click game is written
// against (onGameObjectLeftDown, onGameObjectLeftUp, onGameObjectClick and
// the right-button pair), numbers the objects in order of creation, draws
// random selections of them and holds the scene's task. Scripts derive
// their level classes from "GameScreen" (GameScreenCalls).
class GameScreen : public ScriptedScreen {
public:
    explicit GameScreen(const ph::string& name);
    // Removes every listener of every object (script ones too) and clears
    // their owner.
    ~GameScreen() override;

    // Objects
    // A new game object (angle in degrees) under the objects root, else the
    // screen, with the screen's four listeners; autoreleased, the screen
    // holds it. An existing name gives that object, unchanged.
    wf::SpriteElement* CreateObject(const ph::string& name, pr::Animation* animation, float x, float y, int z,
        float degrees, float scaleX, float scaleY) override;
    // Takes the object out of the scene: off the map (its reference goes to
    // the current pool), without the screen's listeners or owner, dead and
    // detached. False when no object has the name.
    bool RemoveObject(const ph::string& name);
    // Not retained; null when none.
    GameObject* GetGameObjectByName(const ph::string& name) const;
    // The first object in name order with that creation id; null when none.
    GameObject* GetObjectAtIndex(int id) const;
    // Every object in name order.
    std::vector<GameObject*> GetAllObjects() const;
    // Moves every object under the root (added to the screen); the previous
    // root dies. Null, the current root, the screen or one of its
    // ancestors: nothing (the last two logged).
    void SetObjectsRoot(wf::Element* root);
    wf::Element* GetObjectsRoot() const { return objectsRoot.Get(); }

    // Random picks with the C library's rand (): up to three draws for one
    // object whose name contains no exclusion; null for an empty scene.
    GameObject* GetRandomObject(const std::vector<ph::string>& exclusions) const;
    // Up to count distinct objects (or their ids) not excluded.
    std::vector<GameObject*> GetRandomObjects(int count, const std::vector<ph::string>& exclusions) const;
    std::vector<int> GetRandomObjectsIndices(int count, const std::vector<ph::string>& exclusions) const;

    // The scene's task (retained; null clears). Not retained for the caller.
    void SetTask(Task* task);
    Task* GetTask() const { return task.Get(); }

    // Script methods: all true by default; the results of the object
    // methods are not used.
    virtual bool onGameObjectLeftDown(GameObject* object);
    virtual bool onGameObjectLeftUp(GameObject* object);
    virtual bool onGameObjectClick(GameObject* object);
    virtual bool onGameObjectRightDown(GameObject* object);
    virtual bool onGameObjectRightUp(GameObject* object);
    virtual bool onLeftMouseDown(const ph::Vec2& point);
    virtual bool onRightMouseDown(const ph::Vec2& point);
    using ScriptedScreen::onLeftMouseDown;
    using ScriptedScreen::onRightMouseDown;

    // Responder part: presses on empty ground go to the script as a point.
    bool LeftMouseDown(wf::InputEvent* event) override;
    bool RightMouseDown(wf::InputEvent* event) override;

    // The object the left button last went down on; only compared.
    GameObject* GetPressedObject() const { return pressed; }

private:
    // The listeners on the objects.
    void OnObjectLeftDown(Event* event);
    void OnObjectLeftUp(Event* event);
    void OnObjectRightDown(Event* event);
    void OnObjectRightUp(Event* event);
    // The event's origin when it is an object of this scene, else null.
    GameObject* KnownOrigin(Event* event) const;
    bool Holds(GameObject* object) const;
    // Takes the screen's listeners off the object and clears its owner.
    void LetGo(GameObject* object);
    // Objects in name order.
    std::vector<GameObject*> InNameOrder() const;

    ph::Pointer<Task> task;
    std::map<ph::string, ph::Pointer<GameObject>> objects;
    GameObject* pressed = nullptr;
    ph::Pointer<wf::Element> objectsRoot;
    int32_t nextId = 0;
    // One of each listener, shared by every object of the scene.
    ph::Pointer<EventListener> leftDownListener;
    ph::Pointer<EventListener> leftUpListener;
    ph::Pointer<EventListener> rightDownListener;
    ph::Pointer<EventListener> rightUpListener;
};
