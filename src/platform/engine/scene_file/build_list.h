#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The scenes of the game by build index: the files <data>/scenes/<index>_<name>.json. Indexes run
// from 0 without gaps; at a gap or a repeated index the list stops, with one log line saying why.
class BuildList {
 public:
  struct Entry {
    std::string name;
    std::string fileName;
  };

  static BuildList scan(const std::filesystem::path& dataDir);

  int count() const { return static_cast<int>(entries_.size()); }
  // Null for an index outside the list.
  const Entry* find(int buildIndex) const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
