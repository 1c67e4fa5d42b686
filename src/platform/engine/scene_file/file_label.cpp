/*
 * Joins the data folder's last name and a relative path into one label, working on the path text
 * alone.
 */
#include "platform/engine/scene_file/file_label.h"

namespace engine {

std::string dataFileLabel(const std::filesystem::path& dataDir, std::string_view relative) {
  std::filesystem::path folder = dataDir.lexically_normal();
  // A trailing slash leaves the filename empty, so "game/data/" first becomes "game/data".
  if (!folder.has_filename()) {
    folder = folder.parent_path();
  }
  std::string label = folder.filename().string();
  if (!label.empty()) {
    label += '/';
  }
  label += relative;
  return label;
}

}  // namespace engine
