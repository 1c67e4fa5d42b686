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

// Kept out of line so that the resume path stays small.
[[gnu::noinline]] void reportException(const std::exception_ptr& error, const Component& owner) {
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  const ComponentClass* cls = owner.componentClass();
  Log::error("A routine of " + (cls != nullptr ? cls->name() : std::string("a component")) +
             " stopped on an exception: " + what);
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

bool WaitForRoutine::await_ready() const noexcept {
  return !RoutineScheduler::current().isRunning(routine);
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
  // An endless wait (or one too long to count in buckets) stays beyond every bucket.
  constexpr double kLastBucket = 9007199254740992.0;
  const double bucket = time * kBucketsPerSecond;
  // Game time is never negative, so truncation is the floor.
  return static_cast<std::int64_t>(bucket < kLastBucket ? bucket : kLastBucket);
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
    reserveLists();
  }
  Record& record = records_[index];
  record.root = root;
  record.resumePoint = root;
  record.owner = &owner;
  record.active = true;
  record.running = false;
  record.stopRequested = false;
  record.waitTarget = {};
  record.prevOwned = kEnd;
  record.nextOwned = owner.firstRoutine_;
  if (owner.firstRoutine_ != kEnd) {
    records_[owner.firstRoutine_].prevOwned = index;
  }
  owner.firstRoutine_ = index;
  const std::uint32_t generation = record.generation;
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

void RoutineScheduler::stopOwned(const Component& owner, RoutineHandle routine) {
  if (current(routine.index, routine.generation) && records_[routine.index].owner == &owner) {
    stop(routine);
  }
}

void RoutineScheduler::stopAll(Component& owner) {
  std::uint32_t index = owner.firstRoutine_;
  while (index != kEnd) {
    Record& record = records_[index];
    if (record.running) {
      // It is on the call stack: end it once it reaches its next wait.
      record.stopRequested = true;
      index = record.nextOwned;
      continue;
    }
    finish(index);
    // Tearing a routine down may have ended others of the list: start over from its head.
    index = owner.firstRoutine_;
    while (index != kEnd && records_[index].stopRequested) {
      index = records_[index].nextOwned;
    }
  }
}

// Inlined into the resume loop, where it runs once per resumed routine.
[[gnu::always_inline]] inline void RoutineScheduler::resume(std::uint32_t index,
                                                            std::uint32_t generation) {
  using Kind = detail::PendingWait::Kind;
  // Every index handed in names a record (records only grow), and a record gets a new generation
  // when its routine ends, so a matching generation is the same routine, still running.
  std::coroutine_handle<> resumePoint;
  {
    Record& record = records_[index];
    if (record.generation != generation) {
      return;
    }
    record.running = true;
    resumePoint = record.resumePoint;
  }
  detail::PendingWait& wait = detail::pendingWait;
  wait.kind = Kind::None;
  resumePoint.resume();
  const Kind kind = wait.kind;
  wait.kind = Kind::None;
  // Resuming may start routines, which can move the records: look the record up again.
  Record& record = records_[index];
  record.running = false;
  if (record.root.done()) {
    if (record.root.promise().exception) {
      reportException(record.root.promise().exception, *record.owner);
    }
    finish(index);
    return;
  }
  if (record.stopRequested) {
    finish(index);
    return;
  }
  // A routine suspended on an awaitable of its own making is left where it is.
  if (kind == Kind::Seconds) {
    record.resumePoint = wait.resumePoint;
    schedule(Entry{now_ + std::max(0.0f, wait.seconds), index, generation, frame_});
  } else if (kind != Kind::None) {
    record.resumePoint = wait.resumePoint;
    record.waitTarget = kind == Kind::Routine ? wait.routine : RoutineHandle{};
    frameWaits_.push_back(Entry{now_, index, generation, frame_});
  }
}

void RoutineScheduler::finish(std::uint32_t index) {
  Record& record = records_[index];
  record.root.destroy();
  record.root = {};
  record.resumePoint = {};
  if (record.prevOwned != kEnd) {
    records_[record.prevOwned].nextOwned = record.nextOwned;
  } else {
    record.owner->firstRoutine_ = record.nextOwned;
  }
  if (record.nextOwned != kEnd) {
    records_[record.nextOwned].prevOwned = record.prevOwned;
  }
  record.prevOwned = kEnd;
  record.nextOwned = kEnd;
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

void RoutineScheduler::reserveLists() {
  const std::size_t room = records_.capacity();
  freeRecords_.reserve(room);
  frameWaits_.reserve(room);
  due_.reserve(room);
  keep_.reserve(room);
  nodes_.reserve(room);
}

void RoutineScheduler::append(Bucket& bucket, const Entry& entry) {
  std::uint32_t node = freeNodes_;
  if (node != kEnd) {
    freeNodes_ = nodes_[node].next;
    nodes_[node] = Node{entry, kEnd};
  } else {
    node = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back(Node{entry, kEnd});
  }
  if (bucket.tail == kEnd) {
    bucket.head = node;
  } else {
    nodes_[bucket.tail].next = node;
  }
  bucket.tail = node;
}

// Inlined where routines are resumed; the rare wait beyond the wheel goes to the heap.
[[gnu::always_inline]] inline void RoutineScheduler::schedule(const Entry& entry) {
  const std::int64_t bucket = std::max(bucketOf(entry.wake), nextBucket_);
  if (bucket - nextBucket_ >= static_cast<std::int64_t>(kWheelSize)) [[unlikely]] {
    far_.push_back(entry);
    std::push_heap(far_.begin(), far_.end(), laterWake<Entry, Entry>);
    return;
  }
  append(wheel_[static_cast<std::size_t>(bucket) % kWheelSize], entry);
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
  // Which frame waits are over is settled before anything runs, so a routine that ends in this
  // pass releases the routines waiting for it in the next frame.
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

  // Buckets wholly in the past are due. They are taken a wheel's span at a time, so that far waits
  // that fall due within a very long frame join in; the bucket of `now` is split by exact time.
  while (nextBucket_ < nowBucket) {
    migrateFar();
    const std::int64_t end =
        std::min(nowBucket, nextBucket_ + static_cast<std::int64_t>(kWheelSize));
    for (; nextBucket_ < end; ++nextBucket_) {
      // All of a past bucket is due. Its routines run straight from it: the waits they file end at
      // `now` or later and within a wheel's span of this bucket, so none lands here meanwhile.
      Bucket& bucket = wheel_[static_cast<std::size_t>(nextBucket_) % kWheelSize];
      std::uint32_t node = bucket.head;
      bucket = Bucket{};
      while (node != kEnd) {
        const Node taken = nodes_[node];
        freeNode(node);
        resume(taken.entry.record, taken.entry.generation);
        node = taken.next;
      }
    }
  }
  migrateFar();
  // Routines resumed from the present bucket may wait again into it, so its due part is moved out
  // before they run.
  Bucket& present = wheel_[static_cast<std::size_t>(nextBucket_) % kWheelSize];
  std::uint32_t before = kEnd;
  for (std::uint32_t node = present.head; node != kEnd;) {
    const std::uint32_t next = nodes_[node].next;
    const Entry& entry = nodes_[node].entry;
    if (entry.wake <= now_ && entry.frame < frame_) {
      keep_.push_back(entry);
      if (before == kEnd) {
        present.head = next;
      } else {
        nodes_[before].next = next;
      }
      if (present.tail == node) {
        present.tail = before;
      }
      freeNode(node);
    } else {
      before = node;
    }
    node = next;
  }
  // By index: a routine that starts others may give these lists more room, which moves them.
  for (std::size_t i = 0; i < keep_.size(); ++i) {
    resume(keep_[i].record, keep_[i].generation);
  }
  keep_.clear();
  for (std::size_t i = 0; i < due_.size(); ++i) {
    resume(due_[i].record, due_[i].generation);
  }
  due_.clear();
}

}  // namespace engine
