/*
 * Moves completion up a tree in which a task retains its subtasks and a subtask points back with a
 * plain pointer. ChangeComplete sets the flag and calls the parent's OnSubtaskChanges, whose
 * default compares the subtasks' flags with the parent's own and may repeat the step one level
 * higher. Reopening only clears the flag, so it does not climb by itself.
 */
#include "game/tasks/Task.h"

#include "base/Log.h"
#include "framework/tree/InvocationScript.h"

#include <algorithm>

Task::Task(const ph::string& name_)
    : name(name_)
{
}

Task::~Task()
{
    for (const ph::Pointer<Task>& subtask : subtasks)
        subtask->parent = nullptr;
}

void Task::Evaluate()
{
}

void Task::OnSubtaskChanges()
{
    DefaultOnSubtaskChanges();
}

void Task::OnComplete()
{
}

void Task::DefaultOnSubtaskChanges()
{
    if (subtasks.empty())
        return;
    bool all = IsSubtasksComplete();
    // Adding an unfinished subtask to a complete task ends here with all false and complete true,
    // which reopens the task.
    if (all != complete)
        ChangeComplete(all);
}

void Task::SetComplete(bool value)
{
    if (value == complete)
        return;
    ChangeComplete(value);
}

void Task::ChangeComplete(bool value)
{
    if (!value) {
        complete = false;
        return;
    }
    // The action may try to complete the task again before the flag is set.
    if (completing)
        return;
    // Hooks may drop the last outside reference to this task or its parent.
    ph::Pointer<Task> keep(this);
    ph::Pointer<Task> keepParent(parent);
    completing = true;
    // The copy keeps the action alive if it replaces itself through SetOnCompleteAction while
    // running.
    if (ph::Pointer<TaskAction> run = action)
        run->Invoke(this);
    completing = false;
    // Set before the parent is told, because the parent's IsSubtasksComplete reads this flag.
    complete = true;
    // The hooks may reopen and complete this task or others again.
    if (parent)
        parent->OnSubtaskChanges();
    OnComplete();
}

bool Task::IsSubtasksComplete() const
{
    return std::all_of(subtasks.begin(), subtasks.end(), [](const ph::Pointer<Task>& t) { return t->complete; });
}

bool Task::IsSubtaskOf(const Task* task) const
{
    return parent == task;
}

bool Task::HoldsAbove(const Task* task) const
{
    for (const Task* t = task; t; t = t->parent)
        if (t == this)
            return true;
    return false;
}

bool Task::AcceptsSubtask(Task* task) const
{
    // HoldsAbove climbs from this task to the root. With A above B above C, offering A to C visits
    // C, B, then A, and is refused.
    if (!task || task->HoldsAbove(this))
        return false;
    return std::none_of(
        subtasks.begin(), subtasks.end(), [task](const ph::Pointer<Task>& t) { return t.Get() == task; });
}

void Task::AddSubtask(Task* task)
{
    if (!AcceptsSubtask(task)) {
        if (task && !task->IsSubtaskOf(this))
            PH_LOG(1,
                "Task " << task->GetName() << " cannot be a subtask of " << name
                        << ": it is that task or one of its parents");
        return;
    }
    // The former parent may hold the only reference, which RemoveSubtask drops.
    ph::Pointer<Task> keep(task);
    if (task->parent)
        task->parent->RemoveSubtask(task);
    task->parent = this;
    subtasks.push_back(keep);
    ph::Pointer<Task> keepThis(this);
    OnSubtaskChanges();
}

void Task::RemoveSubtask(Task* task)
{
    auto found = std::find_if(
        subtasks.begin(), subtasks.end(), [task](const ph::Pointer<Task>& t) { return t.Get() == task; });
    if (found == subtasks.end())
        return;
    // Released on return, when the link is cleared and the list is whole again.
    ph::Pointer<Task> keep = *found;
    keep->parent = nullptr;
    subtasks.erase(found);
}

Task* Task::GetSubtaskByIndex(unsigned index) const
{
    return index < subtasks.size() ? subtasks[index].Get() : nullptr;
}

Task* Task::GetSubtaskByName(const ph::string& wanted) const
{
    for (const ph::Pointer<Task>& subtask : subtasks)
        if (subtask->name == wanted)
            return subtask.Get();
    return nullptr;
}

void Task::SetOnCompleteAction(TaskAction* newAction)
{
    action = newAction;
    if (complete && action) {
        ph::Pointer<Task> keep(this);
        ph::Pointer<TaskAction> run = action;
        run->Invoke(this);
    }
}

void Task::SetOnCompleteAction(const ph::string& functionName)
{
    ph::Pointer<TaskAction> named(new wf::ScriptNamedInvocationArg<Task*>(functionName), ph::adopt);
    SetOnCompleteAction(named.Get());
}
