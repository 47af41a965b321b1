
/*
 * Builds GUI controls from Lua and checks them from the native side: who keeps them alive, whether
 * script properties reach the control, and how a button's action finds its Lua target. A root
 * element stands in the script as a global, and a control added to it outlives the autorelease
 * pool that was open at its creation. Tests pass objects between the two sides by global name and
 * must clear those globals before the owners go.
 */
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/gui/Button.h"
#include "framework/gui/ListView.h"
#include "framework/gui/Slider.h"
#include "framework/gui/TextField.h"
#include "framework/script/ScriptHolder.h"
#include "framework/script/ScriptVM.h"
#include "framework/tree/Element.h"
#include "support/LogCapture.h"
#include "support/ScriptModules.h"
#include "support/ScriptState.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

namespace {

using wf::ScriptVM;

class GUIControlScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        L = testing_support::OpenScriptState();
        testing_support::RegisterModules(L, { "Animation", "Slider", "TextField", "ListView", "wfButton" });
        // The pointer takes over the initial reference, so the fixture owns the root. The script
        // global gets only a raw pointer.
        root = ph::AdoptPointer(new wf::Element);
        luabind::globals(L)["root"] = root.Get();
    }
    void TearDown() override
    {
        // The script drops its value and collects it while the element still exists. Only then is
        // the native reference released.
        Run("root = nil collectgarbage()");
        root.Reset();
    }

    void Run(const char* text) { ASSERT_TRUE(ScriptVM::GetInstance().DoString(text)) << text; }
    // Gives null when the global is missing or is not a T, so callers check the pointer before
    // using it.
    template <class T> T* Global(const char* name)
    {
        return luabind::object_cast_nothrow<T*>(luabind::globals(L)[name]).get_value_or(nullptr);
    }

    lua_State* L = nullptr;
    ph::Pointer<wf::Element> root;
};

TEST_F(GUIControlScriptTest, FactoriesAttachedInTheTickSurviveTheOthersDie)
{
    struct Case {
        const char* factory;
    };
    // Lua expressions rather than names: each is pasted twice into one chunk, once for a control
    // that is attached and once for one that is not.
    const Case cases[] = { { "CreateButton('b', '')" }, { "CreateListView()" }, { "CreateTextField()" },
        { "CreateProgressBar()" }, { "CreateSlider()" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factory);
        // Weak pointers hold no reference, so they can report the destruction without delaying it.
        ph::WeakPointer<wf::Object> kept, lost;
        {
            ph::AutoreleasePool pool;
            const std::string chunk = std::string("kept = ") + c.factory + " root:Add(kept) lost = " + c.factory;
            Run(chunk.c_str());
            kept = Global<wf::Object>("kept");
            lost = Global<wf::Object>("lost");
            ASSERT_TRUE(kept.Get() && lost.Get());
        }
        // The pool has drained. The root still holds the first control, and nothing held the
        // second.
        EXPECT_TRUE(kept.Get());
        EXPECT_FALSE(lost.Get());
        // The dead value raises on use instead of touching freed memory.
        EXPECT_FALSE(ScriptVM::GetInstance().DoString("lost:SetTag(1)"));
        ph::AutoreleasePool cleanup;
        Run("root:Remove(kept) kept = nil lost = nil collectgarbage()");
    }
}

TEST_F(GUIControlScriptTest, PropertiesReachTheControls)
{
    ph::AutoreleasePool pool;
    // Setting value to 2 reads back as 1, the upper limit, and value and progress are the same
    // number. The second list item is selected as position 1, so positions start at 0. Setting the
    // name of a list item selects by text.
    Run("s = CreateSlider() root:Add(s)\n"
        "s.value = 2 assert(s.value == 1) s:SetProgress(0.25) assert(s:GetValue() == 0.25 and s.progress == 0.25)\n"
        "s.knobSize = 12 s.continuous = true s.horizontal = false s.tag = 7 s.keyEquivalent = 65\n"
        "s.enabled = false assert(not s:IsEnabled()) s:Enable()\n"
        "s:SetRect(1, 2, 30, 4)\n"
        "s:SetClippingRect(0, 0, 10, 10) s:SetAttribute('Font size', 2) s:SetAttribute('Font name', 'SystemFont')\n"
        "t = CreateTextField() root:Add(t) t.text = 'abc' t.editable = true t.maxLength = 5\n"
        "t.acceptsSeparatorCharacters = false assert(t:GetText() == 'abc' and t.maxLength == 5)\n"
        "l = CreateListView() root:Add(l) l:AddItem('one', 1) l:AddItem('two', 2)\n"
        "l:SelectItem(2) assert(l.selectedPos == 1) l:SelectItem('one') assert(l:GetSelectedItem() == 'one')\n"
        "b = wfButton('ok', '') b.title = 'OK' assert(b:GetCaption():GetText() == 'OK') b:SetMode(1)\n"
        "assert(b:GetTexture() == nil) assert(b:GetAction() == nil) b:GetHint().text = 'hint'");
    wf::Slider* slider = Global<wf::Slider>("s");
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->GetKnobSize(), 12);
    EXPECT_TRUE(slider->IsContinuous());
    EXPECT_FALSE(slider->IsHorizontal());
    EXPECT_EQ(slider->GetTag(), 7);
    EXPECT_EQ(slider->GetKeyEquivalent(), 65);
    // The third argument of SetRect is a width. As a right edge it would give 30 - 1 = 29.
    EXPECT_FLOAT_EQ(slider->GetRect().width(), 30);
    EXPECT_TRUE(slider->IsClipping());
    wf::TextField* field = Global<wf::TextField>("t");
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->GetAcceptsSeparatorCharacters());
    EXPECT_TRUE(field->IsEditable());
    wf::Button* button = Global<wf::Button>("b");
    ASSERT_TRUE(button);
    // The plain number 1 given to SetMode in the script arrives as this mode.
    EXPECT_EQ(button->GetMode(), wf::Button::FourFrames);
    EXPECT_EQ(button->GetHint()->GetText(), "hint");
    // Comes after the native checks, because the pointers above are borrowed and may dangle once
    // the controls are removed and collected.
    Run("root:Remove(s) root:Remove(t) root:Remove(l) s = nil t = nil l = nil b = nil collectgarbage()");
}

TEST_F(GUIControlScriptTest, ActionsByNameAndByObject)
{
    ph::AutoreleasePool pool;
    testing_support::LogCapture log;
    Run("calls = {}\n"
        "function OnGlobal(c) table.insert(calls, 'global ' .. c.tag) end\n"
        "handler = { OnClick = function(self, c) table.insert(calls, 'method ' .. c.tag) end }\n"
        "b = CreateButton('b', '') root:Add(b) b.tag = 3\n"
        "b:SetAction('OnGlobal')");
    wf::Button* button = Global<wf::Button>("b");
    ASSERT_TRUE(button);
    // The handler receives the button itself, which is how it can read the tag 3.
    button->FireAction();
    Run("assert(calls[1] == 'global 3')");
    Run("b:SetAction('OnClick', handler)");
    button->FireAction();
    // The method replaced the global.
    Run("assert(#calls == 2 and calls[2] == 'method 3')");

    Run("b:SetAction('NoSuchFunction')");
    button->FireAction();
    // A missing global function is reported by name in the log, and firing the action does not
    // fail the caller.
    EXPECT_TRUE(log.Contains("script call function NoSuchFunction runtime error"));

    // Removes the error from the previous step, so the check below sees only what the missing
    // method logs.
    log.Clear();
    Run("b:SetAction('NoSuchMethod', handler)");
    button->FireAction();
    // Unlike a missing global, a missing method on a handler object is passed over silently.
    EXPECT_TRUE(log.Lines().empty());
    Run("assert(#calls == 2) root:Remove(b) b = nil handler = nil collectgarbage()");
}

} // namespace
