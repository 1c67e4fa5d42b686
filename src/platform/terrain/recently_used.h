#pragma once

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::terrain {

// The entries used last, the last used first, at most `capacity` of them; safe between threads.
// A hit moves its entry to the front; an entry added beyond the capacity drops the least recent.
template <class Entry>
class RecentlyUsed {
 public:
  explicit RecentlyUsed(std::size_t capacity) : capacity_(capacity) {}

  // Hands the first entry that `matches` to `use`, under the lock; false when none matches.
  template <class Match, class Use>
  bool find(Match matches, Use use) {
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(entries_.begin(), entries_.end(), matches);
    if (found == entries_.end()) {
      return false;
    }
    std::rotate(entries_.begin(), found, found + 1);
    use(entries_.front());
    return true;
  }

  void add(Entry entry) {
    const std::lock_guard lock(mutex_);
    entries_.insert(entries_.begin(), std::move(entry));
    if (entries_.size() > capacity_) {
      entries_.pop_back();
    }
  }

 private:
  std::mutex mutex_;
  std::vector<Entry> entries_;
  std::size_t capacity_;
};

}  // namespace engine::terrain
