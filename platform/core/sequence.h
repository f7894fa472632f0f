// Sequences: timed behaviour written as straight-line coroutines.
//
//   Sequence Hide() {
//     const double t0 = Now();
//     while (Now() - t0 < 1.0) { FadeStep(); co_await WaitEndOfFrame{}; }
//     Deactivate();
//   }
//   owner.StartSequence(Hide());
//
// A sequence does nothing until it is started on a scene object. Starting it
// runs its steps up to the first wait at once, inside the call that starts
// it; after that the frame loop resumes it when its wait is over:
//   WaitFrame{}          the next frame, after the update pass
//   WaitSeconds{s}       the first frame at or after now + s of game time
//                        (never the frame the wait began in)
//   WaitEndOfFrame{}     the end of this frame, after the late pass
//   another Sequence     which starts at once and runs to its end
//   an AsyncOperation    such as a scene load, until it is done
// A sequence ends when its body returns, when it is stopped, or when its
// scene object is destroyed.
//
// Coroutine parameters are copied into the sequence, but references and
// lambda captures are not: pass values, or make the sequence a member
// function of a component that outlives it (a component dies with its
// object, and so do the sequences started on that object).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/coro.h"
#include "platform/core/game_time.h"

namespace zorvane {

class SceneObject;
class SequenceScheduler;

struct WaitFrame {};
struct WaitEndOfFrame {};
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
};

// Something that completes in the background, e.g. loading a scene.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool IsDone() const = 0;
};

class Sequence {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  enum class Wait : uint8_t { NotStarted, Running, Frame, Seconds, EndOfFrame, Child, Operation, Done };

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct WaitAwaiter {
    promise_type* self;
    bool await_ready() noexcept { return false; }
    void await_suspend(coro::coroutine_handle<>) noexcept {}
    void await_resume() noexcept;
  };

  struct ChildAwaiter {
    promise_type* self;
    Handle child;
    bool await_ready();
    void await_suspend(coro::coroutine_handle<> parent) noexcept;
    void await_resume() noexcept;
  };

  struct promise_type {
    SequenceScheduler* scheduler = nullptr;
    Wait wait = Wait::NotStarted;
    uint64_t waitFrame = 0;  // the frame the wait began in; for EndOfFrame, the frame whose end resumes it
    Nanos until = 0;
    promise_type* child = nullptr;
    std::shared_ptr<const AsyncOperation> operation;
    coro::coroutine_handle<> continuation;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(WaitFrame);
    WaitAwaiter await_transform(WaitSeconds);
    WaitAwaiter await_transform(WaitEndOfFrame);
    ChildAwaiter await_transform(Sequence&& awaited);
    ChildAwaiter await_transform(Sequence& awaited) { return await_transform(std::move(awaited)); }
    template <typename T>
      requires std::is_base_of_v<AsyncOperation, T>
    WaitAwaiter await_transform(std::shared_ptr<T> op) {
      return AwaitOperation(std::shared_ptr<const AsyncOperation>(std::move(op)));
    }

   private:
    WaitAwaiter AwaitOperation(std::shared_ptr<const AsyncOperation> op);
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.promise().wait == Wait::Done; }

 private:
  friend class SequenceScheduler;
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// Identifies a started sequence; 0 is never handed out.
struct SequenceId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  friend bool operator==(SequenceId, SequenceId) = default;
};

// Runs every started sequence of the game. The frame loop calls the two
// resume passes; sequences are resumed in the order they were started.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(const FrameTime& time) : time_(time) {}
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Runs the sequence up to its first wait. A sequence that finished at once
  // is not kept, and its id is no longer running.
  SequenceId Start(const SceneObject* owner, Sequence sequence);
  // Stopped sequences never resume; their frames are freed once no
  // sequence is running, so a sequence may stop itself.
  void Stop(SequenceId id);
  void StopAll(const SceneObject* owner);
  bool IsRunning(SequenceId id) const;
  size_t RunningCount() const;

  void ResumeAfterUpdate();
  void ResumeAtEndOfFrame();

  const FrameTime& Time() const { return time_; }
  bool InEndOfFramePass() const { return inEndOfFrame_; }

 private:
  struct Record {
    uint64_t id;
    const SceneObject* owner;
    Sequence sequence;
    bool stopped = false;
  };

  void ResumePass(bool endOfFrame);
  bool Ready(const Sequence::promise_type& leaf, bool endOfFrame) const;
  void Sweep();

  const FrameTime& time_;
  std::vector<std::unique_ptr<Record>> records_;
  uint64_t lastId_ = 0;
  int depth_ = 0;
  bool inEndOfFrame_ = false;
};

}  // namespace zorvane
