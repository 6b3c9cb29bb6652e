#pragma once
/// Routines: C++20 coroutines driven by the engine once per frame, after Update.
///
///     Routine GameManagerzz::Blink() {
///         co_await WaitForSeconds{0.5f};   // game time; not due while the time scale is 0
///         co_await NextFrame{};            // resume in the next frame
///     }
///     StartCoroutine(Blink());
///
/// A routine belongs to the behaviour that started it and is destroyed with it, or when its
/// object is deactivated.

#include <coroutine>
#include <cstdint>
#include <exception>

namespace kestrel {

struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Game-time independent wait (unscaled clock).
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, RealSeconds };
        Wait wait = Wait::None;
        float seconds = 0.0f;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        /// The engine logs it and ends the routine.
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;

        std::suspend_always await_transform(WaitForSeconds w) {
            wait = Wait::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = Wait::RealSeconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = Wait::Frame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

/// Identifies a running routine for StopCoroutine; 0 = none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace kestrel
