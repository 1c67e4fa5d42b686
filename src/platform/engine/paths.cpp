/*
 * Works out where the program finds its data and where it keeps saves and cache files, and reads
 * text files whole. The process environment is first captured as plain values, which the Paths
 * constructor combines with the caller's options to settle three folders. The save and cache
 * folders are created when first asked for; the data folder is only looked for. Reading reports
 * failure as text in the result, which loadTextResources logs before going on to the next file.
 */
#include "platform/engine/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#ifndef COMMANDO_INSTALL_DATA_DIR
#define COMMANDO_INSTALL_DATA_DIR "/usr/local/share/commando"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Steps above the executable's folder, so five folders are tried in all.
constexpr int kDataSearchParents = 4;

// An unset variable and an empty one both come back as an empty string, so callers need just one
// test.
std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool isFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// An explicit folder wins even if it does not exist: the warning is logged and no other place is
// tried. Otherwise the search climbs from the executable, then falls back to the install folder.
fs::path findDataDir(const PathOptions& options, const PathEnvironment& environment) {
  if (!options.dataDir.empty()) {
    if (!isFolder(options.dataDir)) {
      Log::warning("data folder " + options.dataDir.string() + " does not exist");
    }
    return options.dataDir;
  }
  if (!environment.executableDir.empty()) {
    fs::path folder = environment.executableDir;
    for (int level = 0; level <= kDataSearchParents; ++level) {
      // Looks for data/scenes rather than just data, so an unrelated folder called data is passed
      // over. From /a/build/bin it tries /a/build/bin/data, /a/build/data, then /a/data.
      if (isFolder(folder / "data" / "scenes")) {
        return folder / "data";
      }
      // The root is its own parent, so without this the loop would test it again until the levels
      // ran out.
      if (!folder.has_parent_path() || folder.parent_path() == folder) {
        break;
      }
      folder = folder.parent_path();
    }
  }
  const fs::path installed = COMMANDO_INSTALL_DATA_DIR;
  if (!isFolder(installed)) {
    Log::warning("no data folder found near " + environment.executableDir.string() + " nor at " +
                 installed.string() + "; pass one with --data");
  }
  return installed;
}

// XDG folders must be absolute; a relative value is ignored as the XDG rules say.
fs::path userFolder(const fs::path& chosen, const std::string& xdgValue, const std::string& home,
                    const char* homeRelative, const char* what) {
  // A chosen folder is used exactly as given, without the "commando" subfolder that the XDG and
  // home paths get.
  if (!chosen.empty()) {
    return chosen;
  }
  if (!xdgValue.empty() && fs::path(xdgValue).is_absolute()) {
    return fs::path(xdgValue) / "commando";
  }
  // With home /home/u and ".cache" this gives /home/u/.cache/commando.
  if (!home.empty()) {
    return fs::path(home) / homeRelative / "commando";
  }
  std::error_code error;
  fs::path temporary = fs::temp_directory_path(error);
  if (error) {
    temporary = "/tmp";
  }
  const fs::path folder = temporary / (std::string("commando-") + what);
  Log::warning(std::string("HOME is not set; keeping the ") + what + " folder in " +
               folder.string());
  return folder;
}

void makeOnce(const fs::path& folder, bool& made, const char* what) {
  if (made) {
    return;
  }
  // Set before the attempt, so a failure is logged once and not retried on later calls.
  made = true;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    Log::error(std::string("cannot create the ") + what + " folder " + folder.string() + ": " +
               error.message());
  }
}

// Reads errno, so call it straight after the failing system call, before anything else can
// overwrite it.
std::string failure(const char* action, const fs::path& file) {
  return std::string("cannot ") + action + " " + file.string() + ": " + std::strerror(errno);
}

// Leaves the descriptor open on every return; readTextFile owns it and closes it.
TextReadResult readAll(int descriptor, const fs::path& file) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    return {"", failure("inspect", file)};
  }
  // Opening a folder read-only succeeds on Linux, so it has to be turned away here.
  if (!S_ISREG(status.st_mode)) {
    return {"", "cannot read " + file.string() + ": not a regular file"};
  }
  std::string contents;
  // The size is only a hint to save reallocations; the loop reads until end of file, so a file
  // that grows or shrinks meanwhile is still handled.
  contents.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[16384];
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    // A signal interrupted the read before any data arrived, so it is simply tried again.
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count < 0) {
      return {"", failure("read", file)};
    }
    if (count == 0) {
      return {std::move(contents), ""};
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace

PathEnvironment PathEnvironment::fromProcess() {
  PathEnvironment environment;
  std::error_code error;
  // If the link cannot be read, executableDir stays empty and findDataDir skips its climb.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    environment.executableDir = executable.parent_path();
  }
  environment.xdgDataHome = environmentValue("XDG_DATA_HOME");
  environment.xdgCacheHome = environmentValue("XDG_CACHE_HOME");
  environment.home = environmentValue("HOME");
  return environment;
}

TextReadResult readTextFile(const fs::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    return {"", failure("open", file)};
  }
  TextReadResult result = readAll(descriptor, file);
  ::close(descriptor);
  return result;
}

Paths::Paths(const PathOptions& options, const PathEnvironment& environment)
    : dataDir_(findDataDir(options, environment)),
      userDataDir_(userFolder(options.userDataDir, environment.xdgDataHome, environment.home,
                              ".local/share", "save")),
      cacheDir_(userFolder(options.cacheDir, environment.xdgCacheHome, environment.home, ".cache",
                           "cache")) {}

// Pass a relative path: joining with an absolute one drops the data folder. The file is not
// checked for existence.
fs::path Paths::dataFile(std::string_view relative) const {
  return dataDir_ / relative;
}

const fs::path& Paths::userDataDir() const {
  makeOnce(userDataDir_, userDataDirMade_, "user data");
  return userDataDir_;
}

const fs::path& Paths::cacheDir() const {
  makeOnce(cacheDir_, cacheDirMade_, "cache");
  return cacheDir_;
}

// Does not descend into subfolders. An unreadable folder gives an empty list and a logged error.
std::vector<TextResource> Paths::loadTextResources(std::string_view folder) const {
  std::vector<TextResource> resources;
  const fs::path directory = dataDir_ / folder;
  std::error_code error;
  fs::directory_iterator entries(directory, error);
  if (error) {
    Log::error("cannot list text resources in " + directory.string() + ": " + error.message());
    return resources;
  }
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with('.') && entry.is_regular_file(error)) {
      files.push_back(entry.path());
    }
  }
  // Directory order is unspecified, so sorting by name makes the result the same on each run.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  for (const fs::path& file : files) {
    TextReadResult read = readTextFile(file);
    if (!read.ok()) {
      Log::error(read.error);
      continue;
    }
    // The name loses only its last extension: "a.b.txt" becomes "a.b", and files differing only
    // there share a name.
    resources.push_back(TextResource{file.stem().string(), std::move(read.contents)});
  }
  return resources;
}

Paths* Paths::current() {
  return currentService<Paths>();
}

void Paths::setCurrent(Paths* paths) {
  setCurrentService(paths);
}

}  // namespace engine
