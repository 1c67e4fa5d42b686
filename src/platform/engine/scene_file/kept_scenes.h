#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/scene_file/file_text.h"
#include "platform/engine/scene_file/scene_document.h"

namespace engine {

// The read documents of the last few scenes, each with the texts of the files it was made from
// (the scene file and every prefab file in it), so that loading a scene again (a restart, the
// next level in the same place) builds from the kept document while its files read the same.
// Readers on any thread may share one.
class KeptScenes {
 public:
  struct Entry {
    std::shared_ptr<const SceneDocument> document;
    std::vector<std::shared_ptr<const FileText>> sources;
  };

  // The way from a mission to its next level passes the chapter screen and the armory, so three
  // keep the mission across it. A mission's document with its file is one or two megabytes.
  static constexpr std::size_t kCapacity = 3;

  // The entry of data/scenes/<fileName>, now the most recently used; null when none is kept.
  std::shared_ptr<const Entry> find(std::string_view fileName);
  // Keeps `entry` as the most recently used, dropping the least recently used past kCapacity.
  void store(const std::string& fileName, std::shared_ptr<const Entry> entry);
  // Drops the entry of `fileName` when it holds `document` (a newer one stays).
  void forget(std::string_view fileName, const SceneDocument* document);
  void clear();

 private:
  mutable std::mutex mutex_;
  // Most recently used first.
  std::vector<std::pair<std::string, std::shared_ptr<const Entry>>> entries_;
};

}  // namespace engine
