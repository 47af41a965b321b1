#pragma once

#include "base/Pointer.h"
#include "base/RefCounter.h"
#include "base/String.h"
#include "framework/tree/Invocation.h"
#include "game/tasks/EventDispatcher.h"

#include <vector>

class Task;

using TaskAction = wf::InvocationArg<Task*>;

// A node of a goal tree. Completing a task runs its action, tells its parent
// and then runs its own completion hook; by default a parent completes once
// all of its subtasks are complete, so completion climbs the tree. Scripts
// derive task classes (TaskCalls) and override the three hooks.
class Task : public ph::RefCounter, public EventDispatcher {
public:
    explicit Task(const ph::string& name);
    // Clears the parent link of every subtask that outlives this task.
    ~Task() override;

    // Hooks; a script-derived task calls its script methods instead.
    // Does nothing; the engine never calls it.
    virtual void Evaluate();
    // DefaultOnSubtaskChanges.
    virtual void OnSubtaskChanges();
    // Does nothing.
    virtual void OnComplete();
    // Completes the task when every subtask is, reopens it when one is not;
    // nothing without subtasks.
    void DefaultOnSubtaskChanges();

    const ph::string& GetName() const { return name; }
    void SetName(const ph::string& value) { name = value; }

    bool IsComplete() const { return complete; }
    // True: the action, the flag, the parent's OnSubtaskChanges, then the own
    // OnComplete; nothing when complete already or its action is running.
    // False: only the flag.
    void SetComplete(bool value);
    // True without subtasks; only the direct subtasks count.
    bool IsSubtasksComplete() const;
    bool IsTotalComplete() const { return complete && IsSubtasksComplete(); }

    // Subtasks
    // Whether AddSubtask would take it: not null, not in the list already,
    // neither this task nor one of its ancestors.
    bool AcceptsSubtask(Task* task) const;
    // Retains it, takes it from its former parent (who is not told), then
    // runs OnSubtaskChanges. Refusals (see AcceptsSubtask) change nothing;
    // a cycle is logged.
    void AddSubtask(Task* task);
    // Clears its parent link and drops it; no hook runs.
    void RemoveSubtask(Task* task);
    Task* GetParentTask() const { return parent; }
    int GetSubtasksNumber() const { return static_cast<int>(subtasks.size()); }
    // Not retained; null when out of range or not found.
    Task* GetSubtaskByIndex(unsigned index) const;
    Task* GetSubtaskByName(const ph::string& name) const;

    // Action (retained, replacing the previous one); invoked at once when the
    // task is complete already. Null clears.
    void SetOnCompleteAction(TaskAction* action);
    // The global script function of that name, called with the task.
    void SetOnCompleteAction(const ph::string& functionName);

private:
    bool IsSubtaskOf(const Task* task) const;
    // Whether this task is the task itself or one of its ancestors.
    bool HoldsAbove(const Task* task) const;
    // SetComplete (value) after the equality test.
    void ChangeComplete(bool value);

    ph::string name;
    bool complete = false;
    // Set while the action of a completion in progress runs.
    bool completing = false;
    std::vector<ph::Pointer<Task>> subtasks;
    Task* parent = nullptr;
    ph::Pointer<TaskAction> action;
};
