#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/engine/routine_frame_pool.h"

namespace engine {

class RoutineScheduler;

// Identifies a started routine; reads as not running once the routine ended or was stopped.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool valid() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// A resumable routine: a C++20 coroutine that a component starts and the engine resumes.
// Inside it, `co_await WaitForSeconds{s}` waits seconds of scaled game time, `co_await NextFrame{}`
// waits one frame, `co_await Other()` runs another routine to its end and `co_await
// WaitForRoutine{handle}` waits for a separately started one.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    // The routine that awaits this one, resumed when this one finishes.
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    static void* operator new(std::size_t size) { return detail::allocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::releaseRoutineFrame(frame, size);
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a nested step of the awaiting one.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept;
  void await_resume();

 private:
  void reset() {
    if (handle_) {
      handle_.destroy();
      handle_ = {};
    }
  }
  Handle handle_;
};

namespace detail {
// The end of a list of routine records.
inline constexpr std::uint32_t kNoRoutineRecord = 0xFFFFFFFFu;

// The wait a routine asks for as it suspends. The scheduler that resumed the routine reads it as
// soon as the routine hands control back, so awaiting costs a few stores and no call.
struct PendingWait {
  enum class Kind : std::uint8_t { None, Seconds, Frame, Routine };
  Kind kind = Kind::None;
  float seconds = 0;
  RoutineHandle routine;
  std::coroutine_handle<> resumePoint;
};
inline PendingWait pendingWait;
}  // namespace detail

struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
    detail::pendingWait.kind = detail::PendingWait::Kind::Seconds;
    detail::pendingWait.seconds = seconds;
    detail::pendingWait.resumePoint = awaiting;
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
    detail::pendingWait.kind = detail::PendingWait::Kind::Frame;
    detail::pendingWait.resumePoint = awaiting;
  }
  void await_resume() const noexcept {}
};

struct WaitForRoutine {
  RoutineHandle routine;
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<> awaiting) const noexcept {
    detail::pendingWait.kind = detail::PendingWait::Kind::Routine;
    detail::pendingWait.routine = routine;
    detail::pendingWait.resumePoint = awaiting;
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
