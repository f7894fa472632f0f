// The sequence coroutine type and the scheduler that resumes sequences.
#include "platform/core/sequence.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.h"

namespace zorvane {

using Wait = Sequence::Wait;

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  p.wait = Wait::Done;
  // A finished child hands control straight back to the sequence awaiting it.
  if (p.continuation) return p.continuation;
  return coro::noop_coroutine();
}

void Sequence::WaitAwaiter::await_resume() noexcept {
  self->wait = Wait::Running;
  self->operation.reset();
}

bool Sequence::ChildAwaiter::await_ready() {
  if (!child) return true;
  auto& c = child.promise();
  if (c.wait != Wait::NotStarted) {
    if (c.wait != Wait::Done) LogError("a sequence can only be awaited once, before it has started");
    return true;
  }
  c.scheduler = self->scheduler;
  c.wait = Wait::Running;
  child.resume();
  return c.wait == Wait::Done;
}

void Sequence::ChildAwaiter::await_suspend(coro::coroutine_handle<> parent) noexcept {
  self->wait = Wait::Child;
  self->child = &child.promise();
  child.promise().continuation = parent;
}

void Sequence::ChildAwaiter::await_resume() noexcept {
  self->wait = Wait::Running;
  self->child = nullptr;
}

void Sequence::promise_type::unhandled_exception() noexcept {
  // Game code does not throw; if it does, carrying on with a half-run
  // sequence would leave the board in a state nobody planned for.
  LogError("a sequence ended with an exception; stopping the game");
  std::terminate();
}

Sequence::WaitAwaiter Sequence::promise_type::await_transform(WaitFrame) {
  wait = Wait::Frame;
  waitFrame = scheduler->Time().frame;
  return {this};
}

Sequence::WaitAwaiter Sequence::promise_type::await_transform(WaitSeconds w) {
  const double s = std::isfinite(w.seconds) ? std::max(0.0, w.seconds) : (w.seconds > 0 ? 1e12 : 0.0);
  wait = Wait::Seconds;
  waitFrame = scheduler->Time().frame;
  until = scheduler->Time().now + SecondsToNanos(std::min(s, 1e9));
  return {this};
}

Sequence::WaitAwaiter Sequence::promise_type::await_transform(WaitEndOfFrame) {
  wait = Wait::EndOfFrame;
  // Waiting from inside the end-of-frame pass means the end of the next frame.
  waitFrame = scheduler->Time().frame + (scheduler->InEndOfFramePass() ? 1 : 0);
  return {this};
}

Sequence::ChildAwaiter Sequence::promise_type::await_transform(Sequence&& awaited) {
  // The awaiter only borrows the child's frame: the awaited Sequence (a
  // temporary of the co_await expression, or the caller's variable) owns it
  // and outlives the await, and dies with this frame if this one is destroyed.
  return {this, awaited.handle_};
}

Sequence::WaitAwaiter Sequence::promise_type::AwaitOperation(std::shared_ptr<const AsyncOperation> op) {
  wait = Wait::Operation;
  waitFrame = scheduler->Time().frame;
  operation = std::move(op);
  return {this};
}

// ---------------------------------------------------------------------------
// Scheduler

SequenceScheduler::~SequenceScheduler() = default;

SequenceId SequenceScheduler::Start(const SceneObject* owner, Sequence sequence) {
  if (!sequence.Valid() || sequence.Done()) return {};
  auto& p = sequence.handle_.promise();
  if (p.wait != Wait::NotStarted) {
    LogError("a sequence can only be started once");
    return {};
  }
  p.scheduler = this;
  p.wait = Wait::Running;
  auto record = std::make_unique<Record>(Record{++lastId_, owner, std::move(sequence)});
  Record* r = record.get();
  records_.push_back(std::move(record));
  ++depth_;
  r->sequence.handle_.resume();
  --depth_;
  const SequenceId id{r->id};
  if (depth_ == 0) Sweep();
  return IsRunning(id) ? id : SequenceId{};
}

void SequenceScheduler::Stop(SequenceId id) {
  for (auto& r : records_)
    if (r->id == id.value) r->stopped = true;
  if (depth_ == 0) Sweep();
}

void SequenceScheduler::StopAll(const SceneObject* owner) {
  for (auto& r : records_)
    if (r->owner == owner) r->stopped = true;
  if (depth_ == 0) Sweep();
}

bool SequenceScheduler::IsRunning(SequenceId id) const {
  return std::any_of(records_.begin(), records_.end(), [&](const auto& r) {
    return r->id == id.value && !r->stopped && !r->sequence.Done();
  });
}

size_t SequenceScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(records_.begin(), records_.end(),
                                           [](const auto& r) { return !r->stopped && !r->sequence.Done(); }));
}

bool SequenceScheduler::Ready(const Sequence::promise_type& leaf, bool endOfFrame) const {
  switch (leaf.wait) {
    case Wait::Frame: return !endOfFrame && time_.frame > leaf.waitFrame;
    case Wait::Seconds: return !endOfFrame && time_.frame > leaf.waitFrame && time_.now >= leaf.until;
    case Wait::EndOfFrame: return endOfFrame && time_.frame >= leaf.waitFrame;
    case Wait::Operation: return !endOfFrame && time_.frame > leaf.waitFrame && (!leaf.operation || leaf.operation->IsDone());
    default: return false;
  }
}

void SequenceScheduler::ResumeAfterUpdate() { ResumePass(false); }

void SequenceScheduler::ResumeAtEndOfFrame() {
  inEndOfFrame_ = true;
  ResumePass(true);
  inEndOfFrame_ = false;
}

void SequenceScheduler::ResumePass(bool endOfFrame) {
  ++depth_;
  // Index loop: sequences started during the pass are appended and looked at
  // too, but their waits began this frame, so they do not resume yet.
  for (size_t i = 0; i < records_.size(); ++i) {
    Record* r = records_[i].get();
    if (r->stopped || r->sequence.Done()) continue;
    Sequence::promise_type* leaf = &r->sequence.handle_.promise();
    while (leaf->wait == Wait::Child && leaf->child) leaf = leaf->child;
    if (!Ready(*leaf, endOfFrame)) continue;
    Sequence::Handle::from_promise(*leaf).resume();
  }
  --depth_;
  if (depth_ == 0) Sweep();
}

void SequenceScheduler::Sweep() {
  // Move finished records out first: destroying a frame runs destructors of
  // its locals, which may stop or start other sequences.
  std::vector<std::unique_ptr<Record>> dead;
  auto keep = std::stable_partition(records_.begin(), records_.end(),
                                    [](const auto& r) { return !r->stopped && !r->sequence.Done(); });
  for (auto it = keep; it != records_.end(); ++it) dead.push_back(std::move(*it));
  records_.erase(keep, records_.end());
  ++depth_;
  dead.clear();
  --depth_;
}

}  // namespace zorvane
