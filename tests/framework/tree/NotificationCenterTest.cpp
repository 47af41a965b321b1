/*
 * Checks which observers a posted notification reaches, in which order, and what happens when
 * observers or senders disappear, even in the middle of a post. The fixture registers observers
 * for a name and a sender, where a null sender stands for all of them, and posts to its own
 * centre. Every delivery appends to one shared string, so the tests compare whole call sequences
 * such as "a+t+t+n+".
 */
#include "framework/tree/NotificationCenterImpl.h"

#include "base/Pointer.h"
#include "framework/tree/Notification.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using wf::Notification;
using wf::NotificationCenterImpl;

// A counted sender.
class Sender : public ph::RefCounter { };

// A native observer: records "tag:sender" for every notification it gets.
class Recorder {
public:
    Recorder(std::string& log_, const char* tag_)
        : log(log_)
        , tag(tag_)
    {
    }
    // The log is written before onGot runs, so a callback that changes the centre does so in
    // mid-post, after this observer has already left its mark.
    void Got(Notification* n)
    {
        log += tag;
        log += n->GetSender() ? "+" : "0";
        if (onGot)
            onGot();
    }
    // The caller receives the first reference and has to adopt it.
    wf::InvocationArg<Notification*>* Observer()
    {
        return new wf::InvocationImplArg<Recorder, Notification*>(this, &Recorder::Got);
    }
    std::string& log;
    const char* tag;
    std::function<void()> onGot;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void Add(const char* name, ph::RefCounter* sender, Recorder& recorder)
    {
        // This reference ends with the function, so the centre has to hold its own for the
        // observer to be called later.
        ph::Pointer<wf::InvocationArg<Notification*>> observer(recorder.Observer(), ph::adopt);
        center->AddObserver(name, sender, observer.Get());
    }
    void Post(const char* name, ph::RefCounter* sender)
    {
        ph::Pointer<Notification> n(new Notification(name, sender, 0), ph::adopt);
        center->PostNotification(n.Get());
    }

    ph::Pointer<NotificationCenterImpl> center { new NotificationCenterImpl, ph::adopt };
    std::string log;
};

TEST_F(NotificationCenterTest, SenderObserversComeBeforeEveryoneEachInOrder)
{
    ph::Pointer<Sender> a(new Sender, ph::adopt), b(new Sender, ph::adopt);
    Recorder forA(log, "a"), any(log, "n"), twice(log, "t");
    // The general observer is registered first and still comes last for sender a. Adding the same
    // recorder twice makes two entries and two calls, while the entry under "Other" stays silent.
    Add("TextChanged", nullptr, any);
    Add("TextChanged", a.Get(), forA);
    Add("TextChanged", a.Get(), twice);
    Add("TextChanged", a.Get(), twice);
    Add("Other", a.Get(), forA);

    const struct {
        ph::RefCounter* sender;
        const char* expected;
    } posts[] = {
        { a.Get(), "a+t+t+n+" },
        { b.Get(), "n+" },
        { nullptr, "n0" },
    };
    for (const auto& post : posts) {
        log.clear();
        Post("TextChanged", post.sender);
        EXPECT_EQ(post.expected, log);
    }
    log.clear();
    Post("Nobody", a.Get());
    EXPECT_EQ("", log);
    EXPECT_EQ(0u, center->CountObservers("Nobody")) << "a lookup makes no entry";
}

TEST_F(NotificationCenterTest, RemoveObserverTakesEveryEntryOfItsTargetOnly)
{
    ph::Pointer<Sender> a(new Sender, ph::adopt);
    Recorder gone(log, "g"), kept(log, "k");
    Add("TextChanged", a.Get(), gone);
    Add("TextChanged", nullptr, gone);
    Add("Other", nullptr, gone);
    Add("TextChanged", nullptr, kept);
    // Entries are matched by the address of the target. Each Add built a separate invocation, yet
    // all three entries of gone disappear under both names.
    center->RemoveObserver(&gone);
    EXPECT_EQ(1u, center->CountObservers("TextChanged"));
    EXPECT_EQ(0u, center->CountObservers("Other"));
    Post("TextChanged", a.Get());
    EXPECT_EQ("k+", log);
    center->RemoveObserver(&kept);
    EXPECT_EQ(0u, center->CountObservers("TextChanged"));
}

TEST_F(NotificationCenterTest, ChangesDuringAPostTakeEffectWithTheNext)
{
    Recorder late(log, "l"), remover(log, "r"), removed(log, "x");
    Add("TextChanged", nullptr, remover);
    Add("TextChanged", nullptr, removed);
    // The callback clears itself at the end, otherwise the second post would register late once
    // more and log "l0" twice.
    remover.onGot = [&] {
        center->RemoveObserver(&removed);
        Add("TextChanged", nullptr, late);
        remover.onGot = nullptr;
    };
    Post("TextChanged", nullptr);
    EXPECT_EQ("r0", log) << "removed: not called later in the post; added: waits for the next";
    log.clear();
    Post("TextChanged", nullptr);
    EXPECT_EQ("r0l0", log);
}

// A native observer that takes itself out of the centre as it dies.
class Watcher {
public:
    Watcher(wf::NotificationCenter& center_, std::string& log_)
        : center(center_)
        , log(log_)
    {
    }
    // Because the destructor unregisters, deleting a Watcher inside a callback changes the
    // observer list while the post is still walking it.
    ~Watcher() { center.RemoveObserver(this); }
    void Got(Notification*) { log += "w"; }
    wf::NotificationCenter& center;
    std::string& log;
};

TEST_F(NotificationCenterTest, AnObserverWhoseTargetDiedDuringThePostIsNotCalled)
{
    auto* doomed = new Watcher(*center, log);
    Recorder killer(log, "k"), survivor(log, "s");
    killer.onGot = [&] {
        delete doomed;
        doomed = nullptr;
        killer.onGot = nullptr;
    };
    Add("TextChanged", nullptr, killer);
    ph::Pointer<wf::InvocationArg<Notification*>> observer(
        new wf::InvocationImplArg<Watcher, Notification*>(doomed, &Watcher::Got), ph::adopt);
    center->AddObserver("TextChanged", nullptr, observer.Get());
    // Gives up the test's own reference, so that the centre alone decides how long the invocation
    // lives.
    observer.Reset();
    Add("TextChanged", nullptr, survivor);
    Post("TextChanged", nullptr);
    EXPECT_EQ("k0s0", log);
    // The entries of killer and survivor remain; only the dead watcher's is gone.
    EXPECT_EQ(2u, center->CountObservers("TextChanged"));
}

TEST_F(NotificationCenterTest, ADeadSenderMatchesNothingAndItsEntriesGo)
{
    Recorder recorder(log, "a");
    ph::Pointer<Sender> a(new Sender, ph::adopt);
    Add("TextChanged", a.Get(), recorder);
    a.Reset();
    // The new sender may be given the memory just freed by the old one. A bare address comparison
    // could then match it, so the centre has to notice that the registered sender died.
    ph::Pointer<Sender> b(new Sender, ph::adopt);
    Post("TextChanged", b.Get());
    EXPECT_EQ("", log);
    EXPECT_EQ(0u, center->CountObservers("TextChanged"));
}

TEST(NotificationDefaultCenterTest, OneCentreForTheProcess)
{
    std::string log;
    Recorder recorder(log, "d");
    ph::Pointer<wf::InvocationArg<Notification*>> observer(recorder.Observer(), ph::adopt);
    wf::NotificationCenter* center = wf::NotificationCenter::DefaultCenter();
    EXPECT_EQ(center, wf::NotificationCenter::DefaultCenter());
    center->AddObserver("TextChanged", nullptr, observer.Get());
    wf::PostNotification("TextChanged", nullptr, 0);
    // The default centre outlives this test, so the recorder has to be taken out before it goes
    // out of scope. The second post proves that it is: the log still holds one delivery.
    center->RemoveObserver(&recorder);
    wf::PostNotification("TextChanged", nullptr, 0);
    EXPECT_EQ("d0", log);
}

} // namespace
