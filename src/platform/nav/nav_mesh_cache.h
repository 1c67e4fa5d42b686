#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_settings.h"

namespace engine {

// Built meshes kept on disk, one file per key, so that loading an unchanged scene again skips the
// build. The files are scratch: a missing, stale or damaged one only means building again.
class NavMeshCache {
 public:
  explicit NavMeshCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Changes with any triangle, area or build setting.
  static std::uint64_t key(const NavGeometry& geometry, const NavBuildSettings& settings);

  // Null when no usable file has this key; a damaged file is logged.
  std::unique_ptr<NavMesh> load(std::uint64_t key) const;
  // False, with one log line, when the file could not be written.
  bool store(std::uint64_t key, const NavMesh& mesh) const;

  std::filesystem::path fileFor(std::uint64_t key) const;
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
