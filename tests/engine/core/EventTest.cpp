/*
 * Exercises the multi-listener Event and the single-listener Callback, which both identify a
 * listener by its receiver and member function. Listeners append to a shared list of calls, so one
 * comparison checks who was called, in what order and with which value. Further tests change the
 * listeners during a raise and destroy a component that is still attached.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Callback.h"
#include "engine/core/Event.h"
#include "support/TestEngine.h"

namespace {

// Writes to a list owned by the test; `event` is needed only by DetachSelf and may stay null
// otherwise.
struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    engine::Event<int>* event = nullptr;
    void OnValue(int value) { calls->push_back(name + " " + std::to_string(value)); }
    void OnOther(int value) { calls->push_back(name + " other " + std::to_string(value)); }
    // Removes two listeners from inside the raise: the one now running and one that may still be
    // waiting for its turn.
    void DetachSelf(int) {
        calls->push_back(name + " detaches");
        event->Detach(this, &Listener::DetachSelf);
        event->Detach(this, &Listener::OnValue);
    }
};

// Derives from Component, so the engine can destroy it while it is attached.
class ListeningComponent : public engine::Component {
public:
    int heard = 0;
    void Hear() { ++heard; }
};

TEST(EventTest, ListenersAttachAndDetachByReceiverAndOperation) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Event<int> event;
    event.Attach(&a, &Listener::OnValue);
    event.Attach(&a, &Listener::OnValue);  // the same pair once
    event.Attach(&a, &Listener::OnOther);
    event.Attach(&b, &Listener::OnValue);
    event.Raise(1);
    // Detaches one of a's two operations; OnOther stays and still hears the second raise.
    event.Detach(&a, &Listener::OnValue);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "a other 1", "b 1", "a other 2", "b 2"}));
}

TEST(EventTest, DetachingDuringARaiseIsSafe) {
    std::vector<std::string> calls;
    engine::Event<int> event;
    Listener first{&calls, "first", &event}, second{&calls, "second", &event};
    event.Attach(&first, &Listener::DetachSelf);
    event.Attach(&second, &Listener::OnValue);
    event.Attach(&first, &Listener::OnValue);  // detached by DetachSelf before its turn
    event.Raise(5);
    event.Raise(6);
    // In the first raise, `second` is still reached although an earlier listener detached itself,
    // and first's OnValue never runs. In the second raise only `second` is left.
    EXPECT_EQ(calls, (std::vector<std::string>{"first detaches", "second 5", "second 6"}));
}

TEST(EventTest, DestroyedComponentsStopListening) {
    test::TestEngine engine;
    engine::Object& object = engine.CreateObject("Ear");
    auto& ear = object.AddComponent<ListeningComponent>();
    engine::Event<> event;
    engine::Callback<> callback;
    event.Attach(&ear, &ListeningComponent::Hear);
    callback.Set(&ear, &ListeningComponent::Hear);
    event.Raise();
    callback.Invoke();
    EXPECT_EQ(ear.heard, 2);
    // Destroys the object at once, so `ear` must not be used after this line.
    engine.World().DestroyNow(object);
    event.Raise();  // would touch freed memory if the listener were kept
    callback.Invoke();
    // The dead listener is gone from the event and the callback, not merely skipped.
    EXPECT_TRUE(event.Empty());
    EXPECT_FALSE(callback.IsSet());
}

TEST(EventTest, CallbackHoldsOneListenerAndClearsOnlyItsOwn) {
    std::vector<std::string> calls;
    Listener a{&calls, "a"}, b{&calls, "b"};
    engine::Callback<int> callback;
    callback.Set(&a, &Listener::OnValue);
    // Setting b replaces a, so the first Invoke reaches b alone.
    callback.Set(&b, &Listener::OnValue);
    callback.Invoke(1);
    callback.Clear(&a, &Listener::OnValue);  // not the one set: nothing happens
    callback.Invoke(2);
    callback.Clear(&b, &Listener::OnValue);
    // Nothing is set any more, so this call does nothing and adds no "b 3" to the list.
    callback.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"b 1", "b 2"}));
}

}  // namespace
