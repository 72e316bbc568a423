#pragma once
// Routines: functions that run across frames, written as C++20 coroutines.
//
//   Routine Blink(GameObject* lamp) {
//       for (;;) {
//           lamp->SetActive(!lamp->activeSelf());
//           co_await WaitSeconds{0.5};
//       }
//   }
//   engine.routines().Start(Blink(lamp), lamp);
//
// A routine is started by the RoutineScheduler, bound to an owner, and runs its first step inside the
// starting call. It can wait a frame, N frames, seconds of game or real time, a condition, a callback, or
// another routine (`co_await Child()` runs the child to its end before going on).
//
// GCC 12 may destroy a temporary twice when it has a non-trivial destructor and lives in a co_await
// expression (a WaitUntil whose lambda captures a shared_ptr, say). Give such awaiters a name first:
//   WaitUntil loaded{[op] { return op->isDone(); }};
//   co_await loaded;

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/StdCompat.h"

namespace lw {

// What a suspended routine waits for. Written by the awaiters, read by the scheduler.
struct RoutineWait {
    enum class Kind : uint8_t { None, Frames, Seconds, RealSeconds, Condition };
    Kind kind = Kind::None;
    uint64_t frames = 0;
    double seconds = 0;
    std::function<bool()> condition;  // resumes once it returns true
};

class Routine {
public:
    struct promise_type;
    using Handle = lw::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        lw::coroutine_handle<> await_suspend(Handle h) noexcept {
            if (auto parent = h.promise().continuation) return parent;
            return lw::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineWait* wait = nullptr;                // shared by a routine and the children it awaits
        lw::coroutine_handle<>* current = nullptr;  // the innermost running coroutine of the chain
        lw::coroutine_handle<> continuation;        // the parent awaiting this routine
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        lw::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept {
            if (continuation && current) *current = continuation;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine runs it as a child: it starts at once and the parent resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    lw::coroutine_handle<> await_suspend(Handle parent) {
        auto& p = handle_.promise();
        p.wait = parent.promise().wait;
        p.current = parent.promise().current;
        p.continuation = parent;
        if (p.current) *p.current = handle_;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    Handle handle_;
};

namespace detail {
inline void SetWait(lw::coroutine_handle<Routine::promise_type> h, RoutineWait w) {
    if (h.promise().wait) *h.promise().wait = std::move(w);
}
}  // namespace detail

// Resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h, {RoutineWait::Kind::Frames, 1, 0, {}}); }
    void await_resume() const noexcept {}
};

// Resume after `frames` frames (0 or less: go on at once).
struct WaitFrames {
    int frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::Frames, static_cast<uint64_t>(frames), 0, {}});
    }
    void await_resume() const noexcept {}
};

// Resume at the first frame at which `seconds` of game time have passed. Even a wait of zero seconds
// resumes in a later frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::Seconds, 0, seconds, {}});
    }
    void await_resume() const noexcept {}
};

// The same in unscaled time: pauses and the speed toggle do not affect it.
struct WaitRealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::RealSeconds, 0, seconds, {}});
    }
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds, otherwise checks it once every frame.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h, {RoutineWait::Kind::Condition, 0, 0, std::move(condition)});
    }
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h) {
        detail::SetWait(h, {RoutineWait::Kind::Condition, 0, 0, [c = std::move(condition)] { return !c(); }});
    }
    void await_resume() const noexcept {}
};

// Calls `callCallback` at once with a completion callback; a routine that awaits it goes on at its first
// check after the completion callback was called (at once if it was called already). WaitForCallback<T>
// also keeps the value the completion callback was given, as Result().
template <class T = void>
class WaitForCallback;

template <>
class WaitForCallback<void> {
public:
    explicit WaitForCallback(const std::function<void(std::function<void()>)>& callCallback)
        : done_(std::make_shared<bool>(false)) {
        callCallback([d = done_] { *d = true; });
    }
    bool done() const { return *done_; }

    bool await_ready() const noexcept { return *done_; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::Condition, 0, 0, [d = done_] { return *d; }});
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<bool> done_;
};

template <class T>
class WaitForCallback {
public:
    explicit WaitForCallback(const std::function<void(std::function<void(T)>)>& callCallback)
        : state_(std::make_shared<State>()) {
        callCallback([s = state_](T value) {
            s->result = std::move(value);
            s->done = true;
        });
    }
    bool done() const { return state_->done; }
    const T& Result() const { return state_->result; }

    bool await_ready() const noexcept { return state_->done; }
    void await_suspend(Routine::Handle h) const {
        detail::SetWait(h, {RoutineWait::Kind::Condition, 0, 0, [s = state_] { return s->done; }});
    }
    T await_resume() const { return state_->result; }

private:
    struct State {
        bool done = false;
        T result{};
    };
    std::shared_ptr<State> state_;
};

}  // namespace lw
