/*
 * Runs writeFileAtomically against a real temporary folder and checks three things after each
 * call: the returned bool, the files on disk and the lines in the shared Log. A good write must
 * leave exactly the target file and an empty log, while a failed one must return false, add one
 * error line and leave what was there untouched. The fixture clears the log before each test, so
 * line counts belong to that test alone.
 */
#include "platform/engine/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
  }

  // Directory iteration has no defined order, so the names are sorted before they are compared.
  // Comparing the whole list also catches stray temporary files.
  std::vector<std::string> folderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  support::TempDir temp_{"atomic"};
  // Refers into temp_, so it must stay declared after it: members are initialised in declaration
  // order.
  const std::filesystem::path& folder_ = temp_.path();
};

TEST_F(AtomicFileTest, WritesAndReplacesContentLeavingNoTemporaryFiles) {
  const fs::path file = folder_ / "save.json";
  EXPECT_TRUE(writeFileAtomically(file, std::string_view("a longer first version")));
  EXPECT_EQ(readAll(file), "a longer first version");
  const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
  EXPECT_TRUE(writeFileAtomically(file, bytes));
  // The explicit length of 4 is needed because the first byte is zero and would otherwise end the
  // literal at once.
  EXPECT_EQ(readAll(file), std::string("\0\1\2\xff", 4));
  EXPECT_TRUE(writeFileAtomically(file, std::string_view()));
  EXPECT_EQ(readAll(file), "");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"save.json"});
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(AtomicFileTest, MissingFolderFailsWithOneLogLine) {
  const fs::path file = folder_ / "missing" / "save.json";
  EXPECT_FALSE(writeFileAtomically(file, std::string_view("data")));
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_EQ(Log::lines()[0].level, LogLevel::Error);
  EXPECT_NE(Log::lines()[0].text.find(file.string()), std::string::npos);
}

TEST_F(AtomicFileTest, FolderInTheWayFailsAndStaysAsItWas) {
  fs::create_directories(folder_ / "save.json" / "inner");
  EXPECT_FALSE(writeFileAtomically(folder_ / "save.json", std::string_view("data")));
  EXPECT_TRUE(fs::is_directory(folder_ / "save.json" / "inner"));
  EXPECT_EQ(folderNames(), std::vector<std::string>{"save.json"});
  EXPECT_EQ(Log::lines().size(), 1u);
}

// A write that fails halfway (here: over the process's file size limit, as on a full disk) must
// leave the old file whole.
TEST_F(AtomicFileTest, FailedWriteKeepsTheOldContent) {
  const fs::path file = folder_ / "save.json";
  ASSERT_TRUE(writeFileAtomically(file, std::string_view("old")));
  // The size limit applies to a whole process, so it is set in a child and the test runner keeps
  // its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets
    // the write call fail with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(2);
    }
    const bool written = writeFileAtomically(file, std::string(5000, 'n'));
    // The child has its own copy of the log, so the message must be checked here and passed back
    // through the exit code.
    const bool logged =
        Log::lines().size() == 1 && Log::lines()[0].text.find("writing") != std::string::npos;
    // _exit skips destructors and exit handlers, so the child does not remove the temporary folder
    // the parent still reads.
    _exit(!written && logged ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readAll(file), "old");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"save.json"});
}

TEST_F(AtomicFileTest, RelativePathWritesIntoTheWorkingFolder) {
  const fs::path previous = fs::current_path();
  // The working folder is shared by the whole process, so it is put back before anything is
  // checked.
  fs::current_path(folder_);
  const bool written = writeFileAtomically("plain.txt", std::string_view("here"));
  fs::current_path(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(readAll(folder_ / "plain.txt"), "here");
}

}  // namespace
}  // namespace engine
