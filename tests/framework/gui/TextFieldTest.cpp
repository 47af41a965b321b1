/*
 * Tests typing into text fields by sending key messages through the message queue to the core's
 * window procedure and then updating the fields, which pick up the key of that frame. Type gives
 * each character its own frame and leaves the input queue empty. Observer counts the change
 * notifications, which separates a key that altered the text from one that was refused. Enter
 * fires the action instead of altering the text, and only in a field that is both editable and
 * enabled.
 */
#include "framework/gui/TextField.h"
#include "base/AutoreleasePool.h"
#include "enginecore/ZEK_Impl.h"
#include "framework/tree/Notification.h"
#include "framework/tree/NotificationCenter.h"
#include "platform/input/KeyStateTable.h"
#include "platform/input/MessageQueue.h"
#include "platform/input/Messages.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using wf::TextField;

struct Observer {
    int posts = 0;
    void Seen(wf::Notification* notification)
    {
        ++posts;
        EXPECT_EQ(notification->GetName(), "TextChanged");
        EXPECT_EQ(notification->GetValue(), 0);
    }
};

struct ActionCounter {
    int calls = 0;
    void Hit(wf::GUIControl*) { ++calls; }
};

// Key messages go through the engine core's window procedure as the
// message loop dispatches them, each in a frame of its own.
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::KeyStateTable::Current().Clear();
        core = ZEK_Impl::AcquireInstance();
        // Set by hand, so typing does not depend on the test window being activated.
        core->active = true;
        // Naming the core's procedure here is what brings each message dispatched to this window
        // into the core.
        window.reset(platform::Window::Create("keys", 64, 64, &ZEK_Impl::HandleWindowMessage));
        ASSERT_TRUE(window);
    }
    void TearDown() override
    {
        // The default center is shared and outlives the fixture, so it must let go of the observer
        // member before that is destroyed.
        wf::NotificationCenter::DefaultCenter()->RemoveObserver(&observer);
        core->ClearInputQueue();
        // The window goes before the core is released, because the core handles its messages.
        window.reset();
        core->System_Release();
    }

    // One frame per character: the key-down message with its typed character.
    void Type(const std::string& keys, const std::vector<TextField*>& fields)
    {
        for (char c : keys) {
            // Starts a new frame; a key still queued from the last character could otherwise be
            // typed again.
            core->ClearInputQueue();
            platform::Message message;
            message.window = window.get();
            message.message = platform::WM_KEYDOWN;
            message.wParam = VirtualKey(c);
            // The cast keeps a character above 127 from being sign-extended.
            message.character = static_cast<unsigned char>(c);
            platform::MessageQueue::Current().Dispatch(message);
            // All fields are updated in the same frame, so each of them gets to see the same key.
            for (TextField* field : fields)
                field->Update(0.01f);
        }
        core->ClearInputQueue();
    }
    // Gives the code of the key that types a character. Letters use the code of their capital, so
    // 'h' and 'H' share a key and only the message's character tells them apart. Capitals and
    // digits take the default branch, since their codes equal their characters.
    static uintptr_t VirtualKey(char c)
    {
        if (c >= 'a' && c <= 'z')
            return static_cast<uintptr_t>(c - 'a' + 'A');
        switch (c) {
        case '\b':
            return platform::VK_BACK;
        case '\r':
            return platform::VK_RETURN;
        case 27:
            return platform::VK_ESCAPE;
        case ' ':
            return platform::VK_SPACE;
        case ',':
            return platform::VK_OEM_COMMA;
        case '.':
            return platform::VK_OEM_PERIOD;
        case '-':
            return platform::VK_OEM_MINUS;
        default:
            return static_cast<uintptr_t>(static_cast<unsigned char>(c));
        }
    }
    void Observe(TextField* field)
    {
        // The invocation keeps the address of the observer member, and RemoveObserver later finds
        // the entry by that same address.
        wf::NotificationCenter::DefaultCenter()->AddObserver("TextChanged", field,
            ph::AdoptPointer(new wf::InvocationImplArg<Observer, wf::Notification*>(&observer, &Observer::Seen)).Get());
    }

    ph::AutoreleasePool pool;
    ZEK_Impl* core = nullptr;
    std::unique_ptr<platform::Window> window;
    Observer observer;
};

TEST_F(TextFieldTest, TypingTable)
{
    struct Case {
        const char* name;
        const char* initial;
        // -1 sets no limit. A limit stops typed characters but not deletion and does not cut the
        // initial text: with 0 and "xy" the letter is refused and Backspace leaves "x".
        int maxLength;
        // Space, dash and dot pass only when this is true; comma and exclamation mark are refused
        // even then.
        bool separators;
        const char* keys;
        const char* text;
        // One for each change of the text, none for a refused key: "abcd" with a limit of 3 posts
        // three times, and Backspace on an empty text not at all.
        int posts;
    };
    const Case cases[] = {
        { "letters and digits", "", -1, true, "Ab9", "Ab9", 3 },
        { "maximum length 3", "", 3, true, "abcd", "abc", 3 },
        { "maximum length 0: Backspace still works", "xy", 0, true, "a\b", "x", 1 },
        { "separators accepted", "", -1, true, "a b", "a b", 3 },
        { "separators refused", "", -1, false, "a b", "ab", 2 },
        { "dash and dot as separators", "", -1, true, "a-.", "a-.", 3 },
        { "dash and dot refused", "", -1, false, "a-.", "a", 1 },
        { "comma and bang never", "", -1, true, "a,!", "a", 1 },
        { "Backspace on empty posts nothing", "", -1, true, "\b\b", "", 0 },
        { "Escape does nothing", "q", -1, true, "\x1b", "q", 0 },
        { "Backspace then type", "ok", -1, true, "\bh", "oh", 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::Pointer<TextField> field = ph::AdoptPointer(new TextField(c.initial));
        field->SetEditable(true);
        field->SetMaxLength(c.maxLength);
        field->SetAcceptsSeparatorCharacters(c.separators);
        observer.posts = 0;
        // Observing starts after the setters, so only the typed keys are counted.
        Observe(field.Get());
        Type(c.keys, { field.Get() });
        EXPECT_EQ(field->GetText(), c.text);
        EXPECT_EQ(observer.posts, c.posts);
        // The field dies with this pass, so its entry must go too, or the one observer shared by
        // all cases would stay registered for a dead field.
        wf::NotificationCenter::DefaultCenter()->RemoveObserver(&observer);
    }
}

TEST_F(TextFieldTest, NotEditableIgnoresTypingAndEveryEditableFieldSeesTheKey)
{
    ph::Pointer<TextField> label = ph::AdoptPointer(new TextField("x"));
    ph::Pointer<TextField> first = ph::AdoptPointer(new TextField);
    ph::Pointer<TextField> second = ph::AdoptPointer(new TextField);
    first->SetEditable(true);
    second->SetEditable(true);
    EXPECT_FALSE(label->AcceptsKeyFocus());
    EXPECT_TRUE(first->AcceptsKeyFocus());
    // No field is given the focus, yet both editors take each key; AcceptsKeyFocus merely follows
    // the editable flag here.
    Type("hi", { label.Get(), first.Get(), second.Get() });
    EXPECT_EQ(label->GetText(), "x");
    EXPECT_EQ(first->GetText(), "hi");
    EXPECT_EQ(second->GetText(), "hi");
}

TEST_F(TextFieldTest, SetTextPostsOnlyChangesAndEnterFiresTheAction)
{
    ph::Pointer<TextField> field = ph::AdoptPointer(new TextField("same"));
    Observe(field.Get());
    // Equal text is not a change, so it posts nothing.
    field->SetText("same");
    EXPECT_EQ(observer.posts, 0);
    field->SetText("other");
    EXPECT_EQ(observer.posts, 1);

    ActionCounter counter;
    field->SetAction(
        ph::AdoptPointer(new wf::InvocationImplArg<ActionCounter, wf::GUIControl*>(&counter, &ActionCounter::Hit))
            .Get());
    Type("\r", { field.Get() });
    EXPECT_EQ(counter.calls, 0) << "not editable";
    field->SetEditable(true);
    // Each Enter comes in a frame of its own, so two of them fire twice.
    Type("\r\r", { field.Get() });
    EXPECT_EQ(counter.calls, 2);
    // The field is still editable, so being disabled is by itself enough to stop Enter.
    field->Disable();
    Type("\r", { field.Get() });
    EXPECT_EQ(counter.calls, 2);
    // None of the Enter keys has put a character into the text.
    EXPECT_EQ(field->GetText(), "other");
}

} // namespace
