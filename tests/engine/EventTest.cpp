/*
 * Pins down the order in which an Event calls its listeners and what happens when they change the
 * list during a call. Each test records the calls in a vector and compares its contents. A removal
 * counts at once, even for a listener still waiting its turn, while an added listener first runs
 * on the next Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace {

using engine::Event;
using engine::ListenerId;

TEST(Event, CallsEveryListenerInOrderWithTheArguments) {
    Event<int, const std::string&> changed;
    std::vector<std::string> seen;
    changed.AddListener([&](int i, const std::string& s) { seen.push_back("a" + std::to_string(i) + s); });
    changed.AddListener([&](int i, const std::string& s) { seen.push_back("b" + std::to_string(i) + s); });
    changed.Invoke(3, "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"a3x", "b3x"}));
    changed.RemoveAllListeners();
    changed.Invoke(4, "y");
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(changed.ListenerCount(), 0u);
}

TEST(Event, ListenersMayChangeTheListWhileItRuns) {
    Event<> clicked;
    std::vector<std::string> seen;
    // Declared ahead of the first listener, which captures it by reference and reads the id only
    // when invoked, after it has been set below.
    ListenerId second = 0;
    clicked.AddListener([&] {
        seen.push_back("first");
        clicked.RemoveListener(second);  // removed before its turn: not called
        clicked.AddListener([&] { seen.push_back("added"); });  // next time
    });
    second = clicked.AddListener([&] { seen.push_back("second"); });
    clicked.AddListener([&] { seen.push_back("third"); });
    clicked.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
    seen.clear();
    clicked.Invoke();
    // The first listener has run again: removing the id already gone does nothing, and the
    // listener it adds now waits for a third call, so "added" appears once.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(Event, ListenerMayClearAllAndReinvoke) {
    Event<int> e;
    std::vector<int> seen;
    e.AddListener([&](int v) {
        seen.push_back(v);
        // The inner call passes 2, so it does not recurse further.
        if (v == 1) e.Invoke(2);  // re-entrant
        e.RemoveAllListeners();  // removes itself while running
        e.AddListener([&](int w) { seen.push_back(100 + w); });
    });
    e.AddListener([&](int v) { seen.push_back(10 + v); });
    e.Invoke(1);
    // Inner call: listener 1 (2), then listener 2 was already cleared.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // The outer call's RemoveAllListeners also removed what the inner call
    // added; only its own addition is left.
    EXPECT_EQ(e.ListenerCount(), 1u);
    seen.clear();
    e.Invoke(5);
    // 105 is 100 + 5, which shows that the survivor is the listener added by the handler.
    EXPECT_EQ(seen, (std::vector<int>{105}));
}

}  // namespace
