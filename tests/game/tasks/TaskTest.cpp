/*
 * Runs task trees from Lua and compares a journal of words, written by the scripts' hooks and
 * actions, with the expected order. Completing a task runs its action first, then lets its parent
 * complete, and calls its own OnComplete hook last, so actions are noted from leaf to root and
 * hooks from root to leaf. Other cases cover reopening, nested calls, scripts that raise, cycles,
 * moved tasks and who keeps a task alive. The fixture's pool holds the scripts' tasks until
 * TearDown, unless a script collects or a test resets its own holders.
 */
#include "game/tasks/Task.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

#include <memory>
#include <string>

namespace {

using testing_support::LogCapture;

// Runs Lua task scripts; "journal" collects what hooks and actions saw.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ph::logVerbosity = 2;
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Event", "Task" });
        // Must exist before any script calls new, which autoreleases the task it makes.
        pool = std::make_unique<ph::AutoreleasePool>();
        // A Lua class has to call Task.__init itself, or there would be no engine object behind
        // it. Act writes down IsComplete as the action sees it, which makes the moment the flag
        // changes visible in the journal. Goal writes its name from the hook.
        Run("journal = {}\n"
            "function Note(text) journal[#journal + 1] = text end\n"
            "function Journal() return table.concat(journal, ' ') end\n"
            "class 'Goal' (Task)\n"
            "function Goal:__init(name) Task.__init(self, name) end\n"
            "function Goal:OnComplete() Note('done:' .. self:GetName()) end\n"
            "function new(class, name) local t = class(name) t:Autorelease() return t end\n"
            "function Act(task) Note('act:' .. task:GetName() .. ':' .. tostring(task:IsComplete())) end\n");
    }
    void TearDown() override
    {
        // The globals go first, then the pool's references, and the collection last, when nothing
        // but Lua's own garbage is left to clear.
        Run("root = nil a = nil b = nil s = nil l = nil t = nil");
        pool.reset();
        wf::ScriptVM::GetInstance().CollectGarbage();
    }
    void Run(const std::string& code) { ASSERT_TRUE(wf::ScriptVM::GetInstance().DoString(code.c_str())) << code; }
    std::string Journal()
    {
        // Goes through a global because Run returns nothing.
        Run("journalText = Journal()");
        return luabind::object_cast<std::string>(luabind::globals(L)["journalText"]);
    }

    lua_State* L = nullptr;
    std::unique_ptr<ph::AutoreleasePool> pool;
};

TEST_F(TaskTest, CompletionClimbsWithActionsUpAndHooksDown)
{
    Run("root = new(Goal, 'R') s = new(Goal, 'S') l = new(Goal, 'L')\n"
        "for _, t in ipairs({ root, s, l }) do t:SetOnCompleteAction('Act') end\n"
        "s:AddSubtask(l) root:AddSubtask(s)\n"
        "l:SetComplete(true)");
    // The flag still reads false in all three actions, as a task is marked complete after its
    // action has run.
    EXPECT_EQ("act:L:false act:S:false act:R:false done:R done:S done:L", Journal());
    // Completing a complete task is silent. IsTotalComplete also looks at the subtasks, so
    // reopening the leaf makes it false for s while s itself stays complete.
    Run("assert(root:IsComplete() and s:IsComplete() and l:IsTotalComplete())\n"
        "journal = {} l:SetComplete(true)\n"
        "assert(#journal == 0)\n"
        // Reopening the leaf leaves its complete parents complete.
        "l.complete = false assert(not l:IsComplete() and s:IsComplete() and not s:IsTotalComplete())\n"
        "l:SetComplete(true)");
    // Only the leaf speaks this time: its parents were never reopened, so they do not complete
    // again.
    EXPECT_EQ("act:L:false done:L", Journal());
}

TEST_F(TaskTest, TwoSubtasksAndTheDefaultRule)
{
    // Indexes start at 0, and one past the end gives nil. A plain Task completes by itself when
    // its last open subtask does.
    Run("root = new(Task, 'plain') a = new(Task, 'a') b = new(Task, 'b')\n"
        "root:SetOnCompleteAction('Act') root:AddSubtask(a) root:AddSubtask(b)\n"
        "assert(root:GetSubtasksNumber() == 2 and root:GetSubtaskByIndex(1) == b)\n"
        "assert(root:GetSubtaskByIndex(2) == nil and root:GetSubtaskByName('a') == a and root:GetSubtaskByName('x') == "
        "nil)\n"
        "assert(a:GetParentTask() == root)\n"
        "a:SetComplete(true) assert(not root:IsComplete())\n"
        "b:SetComplete(true) assert(root:IsComplete())\n"
        // An open subtask reopens the task; a complete one completes it again.
        "local c = new(Task, 'c') root:AddSubtask(c) assert(not root:IsComplete())\n"
        "c:SetComplete(true) assert(root:IsComplete())");
    // Two lines: one when b completes, and one when c does after having reopened the task.
    EXPECT_EQ("act:plain:false act:plain:false", Journal());
}

TEST_F(TaskTest, ActionSetOnACompleteTaskRunsAtOnce)
{
    Run("t = new(Task, 't') t:SetComplete(true)\n"
        "target = { Went = function(self, task) Note('went:' .. task:GetName()) end }\n"
        "t:SetOnCompleteAction('Went', target)");
    // With a target table the action is looked up in it by name and called as a method, with the
    // table as self and the task after it.
    EXPECT_EQ("went:t", Journal());
}

TEST_F(TaskTest, NestedCompletionFromTheActionDoesNothing)
{
    Run("t = new(Goal, 't')\n"
        "function Again(task) Note('act') task:SetComplete(true) Note(tostring(task:IsComplete())) end\n"
        "t:SetOnCompleteAction('Again') t:SetComplete(true)");
    // The inner SetComplete(true) finds the completion already under way and returns, so neither
    // action nor hook runs twice and the flag is still false afterwards.
    EXPECT_EQ("act false done:t", Journal());
}

TEST_F(TaskTest, HookMayReopenAndCompleteAnotherTask)
{
    // The room's hook runs while the lamp's completion is still in progress.
    Run("class 'Room' (Task)\n"
        "function Room:__init(name) Task.__init(self, name) end\n"
        "function Room:OnComplete() Note('done:room') l:SetComplete(false) l:SetComplete(true) end\n"
        "root = new(Room, 'room') l = new(Goal, 'lamp') l:SetOnCompleteAction('Act') root:AddSubtask(l)\n"
        "l:SetComplete(true)\n"
        "assert(l:IsComplete() and root:IsComplete())");
    // The lamp's action runs, then the room completes and its hook reopens and completes the lamp:
    // a second act and the first done:lamp. The room is complete by then and is not told again.
    // The last done:lamp belongs to the outer call, which finishes after the inner one.
    EXPECT_EQ("act:lamp:false done:room act:lamp:false done:lamp done:lamp", Journal());
}

TEST_F(TaskTest, RaisingHooksAreLoggedAndCompletionGoesOn)
{
    LogCapture log;
    // Broken replaces OnSubtaskChanges with a function that raises, so the default rule does not
    // run and s stays open when its leaf completes. The script then has to complete s by hand.
    Run("class 'Broken' (Task)\n"
        "function Broken:__init(name) Task.__init(self, name) end\n"
        "function Broken:OnComplete() error('hook boom') end\n"
        "function Broken:OnSubtaskChanges() error('changes boom') end\n"
        "function Fails(task) error('action boom') end\n"
        "root = new(Goal, 'R') s = new(Broken, 'S') l = new(Goal, 'L') s:AddSubtask(l)\n"
        "root:AddSubtask(s) s:SetOnCompleteAction('Fails')\n"
        "l:SetComplete(true)\n"
        "assert(l:IsComplete() and not s:IsComplete())\n"
        "s:SetComplete(true)");
    EXPECT_TRUE(log.Has("ERROR: script call function OnSubtaskChanges runtime error"));
    EXPECT_TRUE(log.Has("ERROR: script call function Fails runtime error"));
    EXPECT_TRUE(log.Has("ERROR: script call function OnComplete runtime error"));
    // s leaves no word of its own, since its action and its hook both raise, yet root is still
    // completed through it.
    EXPECT_EQ("done:L done:R", Journal());
    Run("assert(s:IsComplete() and root:IsComplete())");
}

TEST_F(TaskTest, CyclesAreRefusedAndMovingTellsNoFormerParent)
{
    LogCapture log;
    // Adding l to s again changes nothing, so the count stays 1. Moving l to b empties s, but s is
    // not told and so does not complete for want of open subtasks.
    Run("root = new(Goal, 'R') s = new(Goal, 'S') l = new(Goal, 'L')\n"
        "root:AddSubtask(s) s:AddSubtask(l)\n"
        "l:AddSubtask(root) l:AddSubtask(l) s:AddSubtask(l)\n"
        "assert(l:GetSubtasksNumber() == 0 and s:GetSubtasksNumber() == 1 and root:GetParentTask() == nil)\n"
        "b = new(Goal, 'B') b:AddSubtask(l)\n"
        "assert(s:GetSubtasksNumber() == 0 and l:GetParentTask() == b)\n"
        "l:SetComplete(true) assert(b:IsComplete() and not s:IsComplete())");
    EXPECT_TRUE(log.Has("WARN: Task R cannot be a subtask of L: it is that task or one of its parents"));
    EXPECT_TRUE(log.Has("WARN: Task L cannot be a subtask of L: it is that task or one of its parents"));
    EXPECT_EQ("done:B done:L", Journal());
}

TEST_F(TaskTest, AddedScriptTaskKeepsItsLuaPartAndOutlivesNoParent)
{
    // The subtask's only holder is its parent: its Lua overrides still run.
    Run("root = new(Goal, 'R')\n"
        "do local kid = new(Goal, 'kid') root:AddSubtask(kid) end\n"
        "collectgarbage() collectgarbage()\n"
        "root:GetSubtaskByIndex(0):SetComplete(true)");
    // The hook is written in Lua, so "done:kid" shows that the Lua part outlived the script's
    // local name and both collections.
    EXPECT_EQ("done:R done:kid", Journal());

    // A subtask held elsewhere loses its parent link with its parent.
    ph::Pointer<Task> parent(new Task("p"), ph::adopt);
    ph::Pointer<Task> child(new Task("c"), ph::adopt);
    parent->AddSubtask(child.Get());
    // The test's own reference and the parent's.
    EXPECT_EQ(2, child->GetCount());
    parent.Reset();
    // The child refers to its parent without holding it, so the link must be cleared when the
    // parent dies or it would point at a dead task.
    EXPECT_EQ(nullptr, child->GetParentTask());
    EXPECT_EQ(1, child->GetCount());
}

TEST_F(TaskTest, EngineTaskWithoutSubtasks)
{
    ph::Pointer<Task> task(new Task("alone"), ph::adopt);
    // True for want of any open subtask, while IsTotalComplete also asks for the task's own flag.
    EXPECT_TRUE(task->IsSubtasksComplete());
    EXPECT_FALSE(task->IsTotalComplete());
    // With no subtasks the default rule does nothing; otherwise a bare task would complete itself
    // at the first notice.
    task->OnSubtaskChanges();
    EXPECT_FALSE(task->IsComplete());
    task->SetComplete(true);
    EXPECT_TRUE(task->IsTotalComplete());
    EXPECT_EQ(nullptr, task->GetSubtaskByIndex(0));
}

} // namespace
