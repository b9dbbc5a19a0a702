#pragma once
// Resumable routines: C++20 coroutines that wait game seconds or for a
// condition. A routine belongs to a behaviour and dies with it: once the
// owner is gone the frame is destroyed without being resumed again.
#include <coroutine>
#include <functional>
#include <utility>

namespace platform {

class Routine {
public:
    struct promise_type {
        float waitSeconds = 0;            // set by WaitSeconds before suspending
        std::function<bool()> waitUntil;  // set by WaitUntil before suspending

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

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
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

// co_await WaitSeconds{1.5f}: resume once that much game time has passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

// co_await WaitUntil{[&]{ return done; }}: resume on the first frame it holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) { h.promise().waitUntil = std::move(condition); }
    void await_resume() const noexcept {}
};

}  // namespace platform
