#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// An event of a UI widget. Persistent listeners come from the scene file and stay for the
// widget's life; runtime listeners are added and removed by code. Invoking calls the persistent
// listeners first, then the runtime ones, each in the order they were added.
//
// Listeners may add or remove listeners, or invoke the event again, while it runs: such changes
// take effect once the outermost invocation is over, so the running call sees the listeners it
// started with.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  void addListener(Listener listener) {
    (depth_ > 0 ? pendingRuntime_ : runtime_).push_back(std::move(listener));
  }
  // Runtime listeners only; the persistent ones stay, as they are part of the scene.
  void removeAllListeners() {
    if (depth_ > 0) {
      clearRequested_ = true;
      pendingRuntime_.clear();
    } else {
      runtime_.clear();
    }
  }
  void addPersistentListener(Listener listener) {
    (depth_ > 0 ? pendingPersistent_ : persistent_).push_back(std::move(listener));
  }

  std::size_t listenerCount() const { return runtime_.size(); }
  std::size_t persistentListenerCount() const { return persistent_.size(); }

  void invoke(Args... args) {
    ++depth_;
    const Unwind unwind{*this};
    const std::size_t persistentCount = persistent_.size();
    for (std::size_t i = 0; i < persistentCount; ++i) {
      persistent_[i](args...);
    }
    const std::size_t runtimeCount = runtime_.size();
    for (std::size_t i = 0; i < runtimeCount; ++i) {
      runtime_[i](args...);
    }
  }

 private:
  struct Unwind {
    UiEvent& event;
    ~Unwind() {
      if (--event.depth_ == 0) {
        event.applyPending();
      }
    }
  };

  void applyPending() {
    if (clearRequested_) {
      runtime_.clear();
      clearRequested_ = false;
    }
    for (Listener& listener : pendingRuntime_) {
      runtime_.push_back(std::move(listener));
    }
    pendingRuntime_.clear();
    for (Listener& listener : pendingPersistent_) {
      persistent_.push_back(std::move(listener));
    }
    pendingPersistent_.clear();
  }

  std::vector<Listener> persistent_;
  std::vector<Listener> runtime_;
  std::vector<Listener> pendingPersistent_;
  std::vector<Listener> pendingRuntime_;
  int depth_ = 0;
  bool clearRequested_ = false;
};

}  // namespace engine
