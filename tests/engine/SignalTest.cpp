/*
 * Exercises a signal whose listeners run in the order they were added, mainly when that list
 * changes while it is being walked. The tests record what ran in local counters or string lists.
 * Listeners that capture the signal by reference add, remove or raise from inside a call, and a
 * token from Add or an owner's address used as a key picks what to remove.
 */
#include <gtest/gtest.h>

#include "engine/signal/Signal.h"

namespace lw {
namespace {

TEST(SignalTest, ListenersRunInOrderWithArguments) {
    Signal<int, std::string> s;
    std::vector<std::string> got;
    s.Add([&](int n, std::string t) { got.push_back("a" + std::to_string(n) + t); });
    s.Add([&](int n, std::string t) { got.push_back("b" + std::to_string(n) + t); });
    s.Invoke(1, "x");
    EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1x"}));
}

TEST(SignalTest, OnceListenerIsRemovedBeforeItRuns) {
    Signal<> s;
    int calls = 0;
    s.AddOnce([&] {
        ++calls;
        // If removal came after the call, this nested Invoke would find the listener again and
        // recurse without end.
        s.Invoke();  // raising again from inside must not call it twice
    });
    s.Invoke();
    s.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(s.Empty());
}

TEST(SignalTest, RemoveByTokenAndKeyAndAll) {
    Signal<> s;
    int a = 0, b = 0, c = 0;
    int owner;
    ListenerToken ta = s.Add([&] { ++a; });
    s.Add([&] { ++b; }, &owner);
    s.AddOnce([&] { ++c; }, &owner);
    EXPECT_TRUE(s.Remove(ta));
    EXPECT_FALSE(s.Remove(ta));
    // The key matches both the lasting and the once listener, hence 2; ta was added without a key.
    EXPECT_EQ(s.RemoveByKey(&owner), 2);
    s.Invoke();
    EXPECT_EQ(a + b + c, 0);
    s.Add([&] { ++a; });
    s.AddOnce([&] { ++a; });
    s.RemoveAll();
    s.Invoke();
    EXPECT_EQ(a, 0);
}

TEST(SignalTest, MutationDuringInvoke) {
    Signal<> s;
    std::vector<std::string> got;
    ListenerToken second;
    s.Add([&] {
        got.push_back("first");
        s.Remove(second);                        // not yet called: must not run
        s.Add([&] { got.push_back("added"); });  // runs from the next invoke on
    });
    second = s.Add([&] { got.push_back("second"); });
    s.Add([&] { got.push_back("third"); });
    s.Invoke();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "third"}));
    got.clear();
    // The first listener runs again and adds another "added", which has to wait for a third
    // invoke, so the text appears once.
    s.Invoke();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(SignalTest, ListenerRemovingItselfAndRemoveAllInside) {
    Signal<> s;
    int self = 0, after = 0;
    ListenerToken me;
    me = s.Add([&] {
        ++self;
        s.Remove(me);
    });
    s.Add([&] { s.RemoveAll(); });
    s.Add([&] { ++after; });
    s.Invoke();
    s.Invoke();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(s.ListenerCount(), 0);
}

}  // namespace
}  // namespace lw
