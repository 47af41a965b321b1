#pragma once

#include "base/Pointer.h"
#include "framework/script/ScriptCall.h"
#include "framework/script/ScriptHolder.h"
#include "game/tasks/Task.h"

#include <luabind/wrapper_base.hpp>

// What luabind constructs for a script's task class (and for a plain
// Task made by a script): each hook calls the Lua part's method of the same
// name, else the default.
class TaskCalls : public Task, public luabind::wrap_base {
public:
    explicit TaskCalls(const ph::string& name)
        : Task(name)
    {
    }

    void Evaluate() override
    {
        wf::script::CallOverride<void>(*this, "Evaluate", [this] { Task::Evaluate(); });
    }
    void OnSubtaskChanges() override
    {
        // The script's rule may complete this task and drop its holders.
        ph::Pointer<Task> keep(this);
        ph::Pointer<Task> keepParent(GetParentTask());
        wf::script::CallOverride<void>(*this, "OnSubtaskChanges", [this] { Task::OnSubtaskChanges(); });
    }
    void OnComplete() override
    {
        ph::Pointer<Task> keep(this);
        wf::script::CallOverride<void>(*this, "OnComplete", [this] { Task::OnComplete(); });
    }

    // The registered defaults, which script classes inherit.
    static void DefaultEvaluate(Task* task) { task->Task::Evaluate(); }
    static void DefaultOnSubtaskChanges(Task* task) { task->Task::OnSubtaskChanges(); }
    static void DefaultOnComplete(Task* task) { task->Task::OnComplete(); }
};
