#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace engine {

// What one engine holds for the systems built on it: one slot per service type, looked up by a
// key fixed when the type is first used, so a lookup is an array read. A service is either
// borrowed (`provide`, its owner outlives the engine or withdraws it) or owned (`get` makes it on
// first use; owned services go with the engine, newest first). Nothing here is process-wide, so
// one engine's services never reach the next one.
class Services {
 public:
  static constexpr std::size_t kMaxServices = 64;

  Services() = default;
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The service of type T, or null when none is there.
  template <class T>
  T* find() const {
    return static_cast<T*>(slots_[key<T>()].load(std::memory_order_acquire));
  }

  // The owned service of type T, made the first time it is asked for (also from a worker
  // thread reading a scene).
  template <class T>
  T& get() {
    if (T* found = find<T>()) {
      return *found;
    }
    std::lock_guard lock(mutex_);
    if (T* found = find<T>()) {
      return *found;
    }
    auto made = std::make_unique<Owned<T>>();
    T* service = &made->value;
    owned_.push_back(std::move(made));
    slots_[key<T>()].store(service, std::memory_order_release);
    return *service;
  }

  // Puts a borrowed service in T's slot; null empties it.
  template <class T>
  void provide(T* service) {
    std::lock_guard lock(mutex_);
    slots_[key<T>()].store(const_cast<std::remove_const_t<T>*>(service), std::memory_order_release);
  }

  // Empties T's slot if it still holds `service`.
  template <class T>
  void withdraw(const T* service) {
    std::lock_guard lock(mutex_);
    void* expected = const_cast<std::remove_const_t<T>*>(service);
    slots_[key<T>()].compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
  }

 private:
  struct OwnedBase {
    virtual ~OwnedBase() = default;
  };
  template <class T>
  struct Owned final : OwnedBase {
    T value{};
  };

  static std::size_t nextKey();
  template <class T>
  static std::size_t key() {
    static const std::size_t k = nextKey();
    return k;
  }

  std::array<std::atomic<void*>, kMaxServices> slots_{};
  std::vector<std::unique_ptr<OwnedBase>> owned_;
  std::recursive_mutex mutex_;
};

}  // namespace engine
