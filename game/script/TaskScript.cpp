/*
 * Binds Task to Lua. An object that a script constructs is a TaskCalls, so a hook called from C++
 * reaches the script's method first; each hook is registered with its Default function as well,
 * which is what a script class inherits when it does not override. Small free functions stand
 * between Lua and the Task methods that take over a subtask or an action.
 */
#include "game/script/TaskScript.h"

#include "framework/script/ScriptAdopt.h"
#include "framework/script/ScriptClass.h"
#include "framework/script/ScriptHolder.h"
#include "framework/tree/InvocationScript.h"
#include "game/script/TaskCalls.h"
#include "game/tasks/EventDispatcher.h"
#include "game/tasks/Task.h"

#include <luabind/luabind.hpp>

namespace {

// The subtask is adopted only when the task takes it: a refused script task
// stays the script's.
void AddSubtask(Task& task, Task* subtask)
{
    if (!task.AcceptsSubtask(subtask)) {
        // Passed on although it will be refused, so that Task::AddSubtask logs a cycle in its one
        // place.
        task.AddSubtask(subtask);
        return;
    }
    // The local pointer holds the subtask until the task has taken its own reference.
    ph::Pointer<Task> adopted = wf::AdoptScriptObject(subtask);
    task.AddSubtask(adopted.Get());
}

void SetFunctionAction(Task& task, const ph::string& functionName)
{
    task.SetOnCompleteAction(functionName);
}

void SetMethodAction(Task& task, const ph::string& methodName, const luabind::object& target)
{
    // The task retains the action itself, so the action outlives this local pointer.
    ph::Pointer<TaskAction> action(new wf::ScriptNamedInvocationTargetArg<Task*>(methodName, target), ph::adopt);
    task.SetOnCompleteAction(action.Get());
}

} // namespace

void RegisterTask(lua_State* L)
{
    using namespace luabind;
    // The number of arguments picks the SetOnCompleteAction overload: a name alone means a global
    // function, a name and an object mean that object's method. RemoveSubtask is not bound; a
    // script moves a subtask by adding it to another task.
    module(L)[wf::script::ScriptClass<Task, bases<EventDispatcher, ph::RefCounter>, TaskCalls, wf::ScriptHolder<Task>>(
        "Task")
                  .def(constructor<const ph::string&>())
                  .def("GetName", &Task::GetName)
                  .def("SetName", &Task::SetName)
                  .def_accessors("complete", "IsComplete", "SetComplete", &Task::IsComplete, &Task::SetComplete)
                  .def("IsSubtasksComplete", &Task::IsSubtasksComplete)
                  .def("IsTotalComplete", &Task::IsTotalComplete)
                  .def("OnComplete", &Task::OnComplete, &TaskCalls::DefaultOnComplete)
                  .def("OnSubtaskChanges", &Task::OnSubtaskChanges, &TaskCalls::DefaultOnSubtaskChanges)
                  .def("Evaluate", &Task::Evaluate, &TaskCalls::DefaultEvaluate)
                  .def("GetParentTask", &Task::GetParentTask)
                  .def("AddSubtask", &AddSubtask)
                  .def("GetSubtasksNumber", &Task::GetSubtasksNumber)
                  .def("GetSubtaskByIndex", &Task::GetSubtaskByIndex)
                  .def("GetSubtaskByName", &Task::GetSubtaskByName)
                  .def("SetOnCompleteAction", &SetFunctionAction)
                  .def("SetOnCompleteAction", &SetMethodAction)];
}
