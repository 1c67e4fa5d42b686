/*
 * Checks where Paths looks for the game's data, user and cache folders, and how text files are
 * read from disk. The tests build small folder trees under a temporary root and describe the
 * machine through a PathEnvironment and a PathOptions, so the folders that Paths reports can be
 * compared with known ones. Log lines count as results too: several tests require an exact number
 * of them, which is why the fixture empties the shared Log before each test.
 */
#include "platform/engine/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  void write(const fs::path& relative, const std::string& text) {
    // An output stream doesn't create folders, so the parents must exist first. Binary mode keeps
    // newlines and other bytes as given, and the temporary stream closes the file at the end of
    // its statement.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

  // An environment with a home folder and nothing else; tests add what they need.
  PathEnvironment environment() const {
    PathEnvironment result;
    result.home = (root_ / "home").string();
    return result;
  }

  // Must stay declared before root_, which is a reference into this object.
  support::TempDir temp_{"paths"};
  const std::filesystem::path& root_ = temp_.path();
};

// The search covers the executable's own folder and four levels above it. From
// repo/build/debug/src/app the steps are src, debug, build, repo, so repo/data is found; one
// folder deeper it is out of reach.
TEST_F(PathsTest, DataFolderIsFoundAboveTheExecutable) {
  fs::create_directories(root_ / "repo/data/scenes");
  const struct {
    const char* executableDir;
    bool found;
  } cases[] = {
      {"repo", true},
      {"repo/build", true},
      {"repo/build/debug/src/app", true},
      {"repo/build/debug/src/app/deeper", false},
  };
  for (const auto& place : cases) {
    SCOPED_TRACE(place.executableDir);
    fs::create_directories(root_ / place.executableDir);
    PathEnvironment env = environment();
    env.executableDir = root_ / place.executableDir;
    const Paths paths(PathOptions{}, env);
    if (place.found) {
      EXPECT_EQ(paths.dataDir(), root_ / "repo/data");
    } else {
      EXPECT_NE(paths.dataDir(), root_ / "repo/data");
      // With nothing found, a folder named commando is reported instead. Only its last part is
      // checked here.
      EXPECT_EQ(paths.dataDir().filename(), "commando");
    }
  }
}

// A folder named data counts only if it holds scenes; one with just settings is passed over.
TEST_F(PathsTest, DataFolderWithoutScenesIsNotTaken) {
  fs::create_directories(root_ / "repo/data/settings");
  fs::create_directories(root_ / "repo/bin");
  PathEnvironment env = environment();
  env.executableDir = root_ / "repo/bin";
  EXPECT_NE(Paths(PathOptions{}, env).dataDir(), root_ / "repo/data");
}

TEST_F(PathsTest, GivenDataFolderWins) {
  fs::create_directories(root_ / "repo/data/scenes");
  fs::create_directories(root_ / "mine");
  PathEnvironment env = environment();
  // The search alone would find repo/data from here, so the result shows that the option takes
  // precedence.
  env.executableDir = root_ / "repo";
  PathOptions options;
  options.dataDir = root_ / "mine";
  EXPECT_EQ(Paths(options, env).dataDir(), root_ / "mine");
  EXPECT_TRUE(Log::lines().empty());

  options.dataDir = root_ / "missing";
  // A given folder that doesn't exist is still used as it is. The log line is the only sign of the
  // mistake.
  EXPECT_EQ(Paths(options, env).dataDir(), root_ / "missing");
  EXPECT_TRUE(Log::contains("data folder " + (root_ / "missing").string() + " does not exist"));
}

TEST_F(PathsTest, UserAndCacheFoldersFollowOptionsThenXdgThenHome) {
  const fs::path home = root_ / "home";
  const struct {
    const char* name;
    std::string xdgData;
    std::string xdgCache;
    fs::path chosen;
    fs::path userData;
    fs::path cache;
  } cases[] = {
      {"home only", "", "", "", home / ".local/share/commando", home / ".cache/commando"},
      {"xdg", (root_ / "xd").string(), (root_ / "xc").string(), "", root_ / "xd/commando",
       root_ / "xc/commando"},
      {"relative xdg is ignored", "xd", "xc", "", home / ".local/share/commando",
       home / ".cache/commando"},
      {"chosen", (root_ / "xd").string(), (root_ / "xc").string(), root_ / "chosen",
       root_ / "chosen/save", root_ / "chosen/cache"},
  };
  for (const auto& place : cases) {
    SCOPED_TRACE(place.name);
    PathEnvironment env = environment();
    env.xdgDataHome = place.xdgData;
    env.xdgCacheHome = place.xdgCache;
    PathOptions options;
    if (!place.chosen.empty()) {
      // Folders given as options are used unchanged, while those built from XDG or home get
      // commando appended.
      options.userDataDir = place.chosen / "save";
      options.cacheDir = place.chosen / "cache";
    }
    const Paths paths(options, env);
    EXPECT_EQ(paths.userDataDir(), place.userData);
    EXPECT_EQ(paths.cacheDir(), place.cache);
  }
}

TEST_F(PathsTest, UserFoldersAreCreatedOnFirstUse) {
  PathOptions options;
  options.userDataDir = root_ / "a/b/save";
  options.cacheDir = root_ / "c/cache";
  const Paths paths(options, environment());
  // Constructing Paths must leave the disk alone; the folders appear when the getters below are
  // called.
  EXPECT_FALSE(fs::exists(options.userDataDir));
  EXPECT_FALSE(fs::exists(options.cacheDir));
  EXPECT_TRUE(fs::is_directory(paths.userDataDir()));
  EXPECT_TRUE(fs::is_directory(paths.cacheDir()));
}

TEST_F(PathsTest, UncreatableUserFolderIsLoggedOnce) {
  // A regular file stands where a parent folder is needed, so blocker/save can't be created.
  write("blocker", "file");
  PathOptions options;
  // Naming an existing data folder keeps messages about that folder out of the line count below.
  options.dataDir = root_;
  options.userDataDir = root_ / "blocker/save";
  const Paths paths(options, environment());
  paths.userDataDir();
  paths.userDataDir();
  EXPECT_EQ(Log::lines().size(), 1u);
  EXPECT_NE(Log::lines().at(0).text.find((root_ / "blocker/save").string()), std::string::npos);
}

// Order is by text, not by number: "10" comes before "2". The extension is dropped from the name,
// an empty file still gives a resource, and hidden files and folders are skipped, even a folder
// called folder.txt.
TEST_F(PathsTest, TextResourcesComeInFileNameOrder) {
  write("data/WeaponData/2.txt", "two");
  write("data/WeaponData/0.txt", "zero\nlines\n");
  write("data/WeaponData/10.txt", "");
  write("data/WeaponData/.hidden", "editor backup");
  fs::create_directories(root_ / "data/WeaponData/folder.txt");
  PathOptions options;
  options.dataDir = root_ / "data";
  const Paths paths(options, environment());

  const std::vector<TextResource> resources = paths.loadTextResources("WeaponData");
  ASSERT_EQ(resources.size(), 3u);
  EXPECT_EQ(resources[0].name, "0");
  EXPECT_EQ(resources[0].contents, "zero\nlines\n");
  EXPECT_EQ(resources[1].name, "10");
  EXPECT_EQ(resources[1].contents, "");
  EXPECT_EQ(resources[2].name, "2");
  EXPECT_EQ(resources[2].contents, "two");
  EXPECT_TRUE(Log::lines().empty());

  EXPECT_TRUE(paths.loadTextResources("Missing").empty());
  EXPECT_EQ(Log::lines().size(), 1u);
}

TEST_F(PathsTest, ReadTextFileReportsWhatWentWrong) {
  // The length is given because a plain C string would end at the zero byte: 6 + 1 + 5 + 1 = 13.
  const std::string bytes("binary\0bytes\xff", 13);
  write("file.bin", bytes);
  const TextReadResult good = readTextFile(root_ / "file.bin");
  EXPECT_TRUE(good.ok());
  EXPECT_EQ(good.contents, bytes);

  const TextReadResult missing = readTextFile(root_ / "nope.txt");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error,
            "cannot open " + (root_ / "nope.txt").string() + ": No such file or directory");

  // A folder gets its own message, distinct from the one for a file that can't be opened.
  const TextReadResult folder = readTextFile(root_);
  EXPECT_FALSE(folder.ok());
  EXPECT_EQ(folder.error, "cannot read " + root_.string() + ": not a regular file");
}

}  // namespace
}  // namespace engine
