// Timed routines: C++20 coroutines owned by a component and resumed by the runtime once per
// frame, after Update. A routine body runs at once until its first co_await.
//
//   Routine Panel::Show_Timer() {
//       co_await WaitForSeconds(_delay);   // game time: stands still at time scale 0
//       _panel->SetActive(true);
//   }
//   _timer = StartRoutine(Show_Timer());   // StopRoutine(_timer) ends it
//
// A wait resumes on the first frame after the one it began in at which its accumulated time
// reaches its duration. A routine stopped while it waits is destroyed at once (its locals run
// their destructors); it never resumes late. Routines stop when stopped, when their object is
// deactivated or destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Which clock a wait on time counts on.
enum class WaitClock : uint8_t {
    None,      // not a wait on time: asked Ready() every frame
    Scaled,    // game time (scaled frame deltas)
    Unscaled,  // real time (unscaled frame deltas)
};

// What a suspended routine waits for. Lives in the coroutine frame while it waits.
class RoutineWait {
  public:
    virtual ~RoutineWait() = default;
    // Asked once per frame from the frame after the wait began; true resumes the routine.
    // Waits on a clock are not asked: the scheduler keeps them in a timer queue by due time
    // and resumes them on the first frame after the one they began in at which their clock
    // has moved on by `seconds()`, so a waiting routine costs nothing until it is due.
    virtual bool Ready() { return false; }
    WaitClock clock() const { return clock_; }
    double seconds() const { return seconds_; }

  protected:
    RoutineWait() = default;
    RoutineWait(WaitClock clock, double seconds) : clock_(clock), seconds_(seconds) {}
    int64_t startFrame_ = 0;
    void MarkStart();
    bool SameFrame() const;

  private:
    WaitClock clock_ = WaitClock::None;
    double seconds_ = 0;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait* wait = nullptr;
        std::coroutine_handle<promise_type> child;  // a routine this one awaits
        std::coroutine_handle<> continuation;       // the routine awaiting this one

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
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
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting another routine starts it at once and resumes the awaiting one when it ends.
    struct ChildAwaiter {
        Handle child;
        Handle parent{};
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
            parent = awaiting;
            parent.promise().child = child;
            parent.promise().wait = nullptr;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {
            if (parent) parent.promise().child = {};
        }
    };
    // The child frame stays owned by this Routine temporary, which lives in the awaiting
    // frame until the co_await ends: destroying the parent destroys the child too.
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    Handle handle_;
};

// Awaitables usable inside a Routine.
template <class Derived>
class RoutineAwaiter : public RoutineWait {
  public:
    using RoutineWait::RoutineWait;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        MarkStart();
        h.promise().wait = this;
    }
    void await_resume() const noexcept {}
};

// Game time: accumulates scaled frame deltas, so it stands still at time scale 0.
class WaitForSeconds final : public RoutineAwaiter<WaitForSeconds> {
  public:
    explicit WaitForSeconds(float seconds) : RoutineAwaiter(WaitClock::Scaled, seconds) {}
};

// Real time: unscaled frame deltas.
class WaitForSecondsRealtime final : public RoutineAwaiter<WaitForSecondsRealtime> {
  public:
    explicit WaitForSecondsRealtime(float seconds) : RoutineAwaiter(WaitClock::Unscaled, seconds) {}
};

class NextFrame final : public RoutineAwaiter<NextFrame> {
  public:
    bool Ready() override { return !SameFrame(); }
};

// Checked once per frame from the next frame on.
class WaitUntil final : public RoutineAwaiter<WaitUntil> {
  public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool Ready() override { return !SameFrame() && predicate_(); }

  private:
    std::function<bool()> predicate_;
};

// Identifies a started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace engine
