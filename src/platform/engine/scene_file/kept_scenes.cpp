/*
 * Keeps a short list of read scenes ordered by last use, so the back is dropped first. Each method
 * holds the one mutex while it touches the list. Entries are handed out as shared pointers, so a
 * dropped one lives on while a loader still uses it.
 */
#include "platform/engine/scene_file/kept_scenes.h"

#include <algorithm>

namespace engine {

std::shared_ptr<const KeptScenes::Entry> KeptScenes::find(std::string_view fileName) {
  const std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& entry) { return entry.first == fileName; });
  if (it == entries_.end()) {
    return nullptr;
  }
  // Moves the hit to the front and shifts those before it back by one: A, B, C with a hit on C
  // becomes C, A, B.
  std::rotate(entries_.begin(), it, it + 1);
  return entries_.front().second;
}

void KeptScenes::store(const std::string& fileName, std::shared_ptr<const Entry> entry) {
  // Dropped documents are freed after the lock is let go.
  std::vector<std::shared_ptr<const Entry>> dropped;
  const std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& kept) { return kept.first == fileName; });
  // The older entry goes first, so a file name is in the list once at most.
  if (it != entries_.end()) {
    dropped.push_back(std::move(it->second));
    entries_.erase(it);
  }
  entries_.insert(entries_.begin(), {fileName, std::move(entry)});
  while (entries_.size() > kCapacity) {
    dropped.push_back(std::move(entries_.back().second));
    entries_.pop_back();
  }
}

void KeptScenes::forget(std::string_view fileName, const SceneDocument* document) {
  // Declared before the lock, as in store(), so that it is released after the mutex.
  std::shared_ptr<const Entry> dropped;
  const std::lock_guard lock(mutex_);
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
    return entry.first == fileName && entry.second->document.get() == document;
  });
  if (it != entries_.end()) {
    dropped = std::move(it->second);
    entries_.erase(it);
  }
}

void KeptScenes::clear() {
  std::vector<std::pair<std::string, std::shared_ptr<const Entry>>> dropped;
  const std::lock_guard lock(mutex_);
  dropped.swap(entries_);
}

}  // namespace engine
