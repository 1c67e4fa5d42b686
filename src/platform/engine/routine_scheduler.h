#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class Component;

// Runs the routines of every component. Waits on game time sit in a timing wheel of short
// buckets, so starting a wait and resuming a due routine cost a constant amount however many
// routines are waiting; waits beyond the wheel's span wait in a heap until they come in range.
// The buckets are lists threaded through one pool of wait nodes, and a component's routines are a
// list threaded through their records, so once the pools have reached the peak number of
// routines, starting, waiting and ending allocate nothing.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // The scheduler of the running engine, used by the awaitables.
  static RoutineScheduler& current();

  RoutineHandle start(Component& owner, Routine routine);
  void stop(RoutineHandle routine);
  // Stops `routine` only when `owner` started it.
  void stopOwned(const Component& owner, RoutineHandle routine);
  // Stops every routine of `owner`; one on the call stack ends at its next wait.
  void stopAll(Component& owner);
  bool isRunning(RoutineHandle routine) const;

  // Resumes every routine whose wait is over at scaled time `now` in frame `frame`. Routines
  // that began waiting in this same frame wait at least until the next one.
  void resumeDue(double now, std::int64_t frame);

  std::size_t runningCount() const { return running_; }

  void setTime(double now, std::int64_t frame) {
    now_ = now;
    frame_ = frame;
  }

 private:
  static constexpr std::uint32_t kEnd = detail::kNoRoutineRecord;
  struct Record {
    Routine::Handle root;
    std::coroutine_handle<> resumePoint;
    Component* owner = nullptr;
    std::uint32_t generation = 1;
    bool active = false;
    bool running = false;
    bool stopRequested = false;
    RoutineHandle waitTarget;
    // Neighbours in the owner's list of routines, newest first.
    std::uint32_t prevOwned = kEnd;
    std::uint32_t nextOwned = kEnd;
  };
  struct Entry {
    double wake;
    std::uint32_t record;
    std::uint32_t generation;
    std::int64_t frame;
  };
  struct Node {
    Entry entry;
    std::uint32_t next;
  };
  // A bucket's waits in the order they were filed.
  struct Bucket {
    std::uint32_t head = kEnd;
    std::uint32_t tail = kEnd;
  };

  static constexpr double kBucketsPerSecond = 128.0;
  static constexpr std::size_t kWheelSize = 2048;

  std::int64_t bucketOf(double time) const;
  void schedule(const Entry& entry);
  // Runs a routine up to its next wait and files the wait it asked for.
  void resume(std::uint32_t index, std::uint32_t generation);
  void finish(std::uint32_t index);
  void release(std::uint32_t index);
  void append(Bucket& bucket, const Entry& entry);
  void freeNode(std::uint32_t node) {
    nodes_[node].next = freeNodes_;
    freeNodes_ = node;
  }
  // Gives the lists of entries room for every record, so that they never grow mid-frame.
  void reserveLists();
  bool current(std::uint32_t index, std::uint32_t generation) const {
    return index < records_.size() && records_[index].active &&
           records_[index].generation == generation;
  }

  std::vector<Record> records_;
  std::vector<std::uint32_t> freeRecords_;
  std::vector<Bucket> wheel_;
  std::vector<Node> nodes_;
  std::uint32_t freeNodes_ = kEnd;
  std::vector<Entry> far_;
  std::vector<Entry> frameWaits_;
  std::vector<Entry> due_;
  std::vector<Entry> keep_;
  std::int64_t nextBucket_ = 0;
  std::size_t running_ = 0;
  double now_ = 0;
  std::int64_t frame_ = 0;
};

}  // namespace engine
