#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Folders chosen on the command line; an empty path means "not given".
struct PathOptions {
  std::filesystem::path dataDir;      // --data
  std::filesystem::path userDataDir;  // --save-dir
  std::filesystem::path cacheDir;
};

// What the process environment says about folders, read once so that resolution can be tested.
struct PathEnvironment {
  std::filesystem::path executableDir;
  std::string xdgDataHome;
  std::string xdgCacheHome;
  std::string home;

  static PathEnvironment fromProcess();
};

struct TextResource {
  std::string name;  // file name without extension
  std::string contents;
};

struct TextReadResult {
  std::string contents;
  std::string error;  // empty on success

  bool ok() const { return error.empty(); }
};

TextReadResult readTextFile(const std::filesystem::path& file);

// The folders the game reads from and writes to, settled once when the app starts.
class Paths {
 public:
  explicit Paths(const PathOptions& options,
                 const PathEnvironment& environment = PathEnvironment::fromProcess());

  // Game data (scenes, prefabs, weapon files, settings): --data, else a `data` folder holding
  // `scenes` beside the executable or up to four folders above it, else the installed copy.
  const std::filesystem::path& dataDir() const { return dataDir_; }
  std::filesystem::path dataFile(std::string_view relative) const;

  // Where the settings store and other player files live; created on first use.
  const std::filesystem::path& userDataDir() const;
  // Scratch files that may be lost at any time; created on first use.
  const std::filesystem::path& cacheDir() const;

  // Every text file of a data sub-folder, sorted by file name; a file that cannot be read is
  // logged and left out.
  std::vector<TextResource> loadTextResources(std::string_view folder) const;

  // The instance the app lent the running engine; null until one is set.
  static Paths* current();
  static void setCurrent(Paths* paths);

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path userDataDir_;
  std::filesystem::path cacheDir_;
  mutable bool userDataDirMade_ = false;
  mutable bool cacheDirMade_ = false;
};

}  // namespace engine
