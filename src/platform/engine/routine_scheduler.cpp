#include "platform/engine/routine_scheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

RoutineScheduler* activeScheduler = nullptr;

bool laterWake(const auto& a, const auto& b) {
  return a.wake > b.wake;
}

}  // namespace

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept {
  if (auto next = self.promise().continuation) {
    return next;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> awaiting) noexcept {
  handle_.promise().continuation = awaiting;
  return handle_;
}

void Routine::await_resume() {
  if (handle_ && handle_.promise().exception) {
    std::rethrow_exception(handle_.promise().exception);
  }
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> awaiting) const {
  RoutineScheduler::current().waitSeconds(awaiting, seconds);
}

void NextFrame::await_suspend(std::coroutine_handle<> awaiting) const {
  RoutineScheduler::current().waitFrame(awaiting);
}

bool WaitForRoutine::await_ready() const noexcept {
  return !RoutineScheduler::current().isRunning(routine);
}

void WaitForRoutine::await_suspend(std::coroutine_handle<> awaiting) const {
  RoutineScheduler::current().waitRoutine(awaiting, routine);
}

RoutineScheduler::RoutineScheduler() : wheel_(kWheelSize) {
  activeScheduler = this;
}

RoutineScheduler::~RoutineScheduler() {
  for (std::uint32_t i = 0; i < records_.size(); ++i) {
    if (records_[i].active) {
      records_[i].root.destroy();
    }
  }
  if (activeScheduler == this) {
    activeScheduler = nullptr;
  }
}

RoutineScheduler& RoutineScheduler::current() {
  return *activeScheduler;
}

std::int64_t RoutineScheduler::bucketOf(double time) const {
  return static_cast<std::int64_t>(std::floor(time * kBucketsPerSecond));
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
  Routine::Handle root = routine.release();
  if (!root) {
    return {};
  }
  std::uint32_t index;
  if (!freeRecords_.empty()) {
    index = freeRecords_.back();
    freeRecords_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(records_.size());
    records_.push_back(Record{});
  }
  Record& record = records_[index];
  record.root = root;
  record.resumePoint = root;
  record.owner = &owner;
  record.active = true;
  record.running = false;
  record.stopRequested = false;
  record.waitTarget = {};
  const std::uint32_t generation = record.generation;
  owner.routines_.push_back(index);
  ++running_;
  resume(index, generation);
  return RoutineHandle{index, generation};
}

bool RoutineScheduler::isRunning(RoutineHandle routine) const {
  return current(routine.index, routine.generation);
}

void RoutineScheduler::stop(RoutineHandle routine) {
  if (!current(routine.index, routine.generation)) {
    return;
  }
  if (records_[routine.index].running) {
    // It is on the call stack: end it once it reaches its next wait.
    records_[routine.index].stopRequested = true;
    return;
  }
  finish(routine.index);
}

RoutineScheduler::Record& RoutineScheduler::runningRecord() {
  return records_[currentRecord_];
}

void RoutineScheduler::resume(std::uint32_t index, std::uint32_t generation) {
  if (!current(index, generation) || records_[index].stopRequested) {
    return;
  }
  const std::uint32_t previous = currentRecord_;
  currentRecord_ = index;
  records_[index].running = true;
  // Resuming may start routines, which can move the records: re-read by index afterwards.
  records_[index].resumePoint.resume();
  records_[index].running = false;
  currentRecord_ = previous;
  Record& record = records_[index];
  if (record.root.done()) {
    if (const std::exception_ptr error = record.root.promise().exception) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      const ComponentClass* cls = record.owner->componentClass();
      Log::error("A routine of " + (cls != nullptr ? cls->name() : std::string("a component")) +
                 " stopped on an exception: " + what);
    }
    finish(index);
  } else if (record.stopRequested) {
    finish(index);
  }
}

void RoutineScheduler::finish(std::uint32_t index) {
  Record& record = records_[index];
  record.root.destroy();
  record.root = {};
  record.resumePoint = {};
  auto& list = record.owner->routines_;
  auto it = std::find(list.begin(), list.end(), index);
  if (it != list.end()) {
    list.erase(it);
  }
  release(index);
}

void RoutineScheduler::release(std::uint32_t index) {
  Record& record = records_[index];
  record.active = false;
  record.owner = nullptr;
  record.generation = record.generation + 1 == 0 ? 1 : record.generation + 1;
  freeRecords_.push_back(index);
  --running_;
}

void RoutineScheduler::schedule(const Entry& entry) {
  const std::int64_t bucket = std::max(bucketOf(entry.wake), nextBucket_);
  if (bucket - nextBucket_ >= static_cast<std::int64_t>(kWheelSize)) {
    far_.push_back(entry);
    std::push_heap(far_.begin(), far_.end(), laterWake<Entry, Entry>);
    return;
  }
  wheel_[static_cast<std::size_t>(bucket) % kWheelSize].push_back(entry);
}

void RoutineScheduler::waitSeconds(std::coroutine_handle<> resumePoint, float seconds) {
  if (currentRecord_ == UINT32_MAX) {
    Log::error("A routine waited outside the scheduler; it will not resume");
    return;
  }
  Record& record = runningRecord();
  record.resumePoint = resumePoint;
  schedule(Entry{now_ + std::max(0.0f, seconds), currentRecord_, record.generation, frame_});
}

void RoutineScheduler::waitFrame(std::coroutine_handle<> resumePoint) {
  if (currentRecord_ == UINT32_MAX) {
    Log::error("A routine waited outside the scheduler; it will not resume");
    return;
  }
  Record& record = runningRecord();
  record.resumePoint = resumePoint;
  frameWaits_.push_back(Entry{now_, currentRecord_, record.generation, frame_});
}

void RoutineScheduler::waitRoutine(std::coroutine_handle<> resumePoint, RoutineHandle target) {
  waitFrame(resumePoint);
  if (currentRecord_ != UINT32_MAX) {
    runningRecord().waitTarget = target;
  }
}

void RoutineScheduler::resumeDue(double now, std::int64_t frame) {
  now_ = now;
  frame_ = frame;
  const std::int64_t nowBucket = bucketOf(now);

  auto migrateFar = [&] {
    while (!far_.empty() &&
           bucketOf(far_.front().wake) - nextBucket_ < static_cast<std::int64_t>(kWheelSize)) {
      std::pop_heap(far_.begin(), far_.end(), laterWake<Entry, Entry>);
      const Entry entry = far_.back();
      far_.pop_back();
      schedule(entry);
    }
  };
  migrateFar();

  // Buckets wholly in the past are due; the bucket of `now` is split by exact time.
  const std::int64_t span =
      std::min<std::int64_t>(nowBucket - nextBucket_, static_cast<std::int64_t>(kWheelSize));
  for (std::int64_t i = 0; i < span; ++i) {
    auto& bucket = wheel_[static_cast<std::size_t>(nextBucket_ + i) % kWheelSize];
    for (const Entry& entry : bucket) {
      if (entry.frame < frame_) {
        due_.push_back(entry);
      } else {
        keep_.push_back(entry);
      }
    }
    bucket.clear();
  }
  nextBucket_ = std::max(nextBucket_, nowBucket);
  auto& present = wheel_[static_cast<std::size_t>(nextBucket_) % kWheelSize];
  for (const Entry& entry : present) {
    if (entry.wake <= now_ && entry.frame < frame_) {
      due_.push_back(entry);
    } else {
      keep_.push_back(entry);
    }
  }
  present.swap(keep_);
  keep_.clear();
  migrateFar();

  for (const Entry& entry : frameWaits_) {
    bool ready = entry.frame < frame_;
    if (ready && current(entry.record, entry.generation)) {
      const RoutineHandle target = records_[entry.record].waitTarget;
      ready = !target.valid() || !isRunning(target);
    }
    if (ready) {
      due_.push_back(entry);
    } else {
      keep_.push_back(entry);
    }
  }
  frameWaits_.swap(keep_);
  keep_.clear();

  for (std::size_t i = 0; i < due_.size(); ++i) {
    const Entry entry = due_[i];
    if (current(entry.record, entry.generation)) {
      records_[entry.record].waitTarget = {};
      resume(entry.record, entry.generation);
    }
  }
  due_.clear();
}

}  // namespace engine
