#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "support/bench_tools.h"

namespace bench {

// The shipped data folder as a benchmark's own: links to every folder of `source` and to each
// shipped scene, so scenes made by the benchmark can join them after the last build index.
class BenchData {
 public:
  explicit BenchData(const std::filesystem::path& source) : folder_("data") {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
      if (entry.path().filename() != "scenes") {
        fs::create_directory_symlink(entry.path(), path() / entry.path().filename(), ec);
      }
    }
    fs::create_directories(path() / "scenes", ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(source / "scenes", ec)) {
      fs::create_symlink(entry.path(), path() / "scenes" / entry.path().filename(), ec);
      ++scenes_;
    }
  }

  const std::filesystem::path& path() const { return folder_.path(); }

  // Writes the scene as the next build index and returns that index.
  int addScene(const std::string& name, const std::string& text) {
    std::ofstream(path() / "scenes" / (std::to_string(scenes_) + "_" + name + ".json")) << text;
    return scenes_++;
  }

 private:
  TempFolder folder_;
  int scenes_ = 0;
};

}  // namespace bench
