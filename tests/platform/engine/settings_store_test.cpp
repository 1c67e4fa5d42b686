/*
 * Runs the settings store against real files in a temporary folder and checks both what it returns
 * and what it leaves on disk. Tests close one store, usually by ending a block, and open another
 * on the same path, so the second one's values come from the file and not from the first one's
 * memory. Others damage the file, make a chosen write fail, take away write permission, hold the
 * file twice or kill the writing process. The log is shared by the whole process, so the fixture
 * empties it before a test, and many tests then count its lines to catch a missing or unexpected
 * warning.
 */
#include "platform/engine/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes untranslated, which the byte-for-byte comparisons need. A file that
// cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file,
// so a store opened on the next line sees all the bytes. Existing content is replaced.
void writeAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Sorted because directory iteration has no defined order. Journal files moved along with a
// database are skipped, so a count of 1 means one damaged database was set aside.
std::vector<fs::path> asideFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
        !entry.path().string().ends_with("-wal")) {
      found.push_back(entry.path());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Both pieces must occur in the same line, in either order, so a path in one message and the
// wording in another do not count as a match.
bool logged(const std::string& first, const std::string& second) {
  const auto& lines = Log::lines();
  return std::any_of(lines.begin(), lines.end(), [&](const LogLine& line) {
    return line.text.find(first) != std::string::npos &&
           line.text.find(second) != std::string::npos;
  });
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    file_ = folder_ / "prefs.db";
  }

  support::TempDir temp_{"store"};
  // A reference into temp_, so temp_ must stay declared, and thereby constructed, before it.
  const fs::path& folder_ = temp_.path();
  fs::path file_;
};

// Reading must not create a key: after four reads of absent keys the store still lists none, and
// absence is not worth a log line.
TEST_F(SettingsStoreTest, AbsentKeysReadZeroOrTheGivenDefault) {
  SettingsStore store(file_);
  EXPECT_FALSE(store.inMemory());
  EXPECT_EQ(store.getInt("Once"), 0);
  EXPECT_EQ(store.getFloat("Audio"), 0.0f);
  EXPECT_EQ(store.getInt("Once", 7), 7);
  EXPECT_EQ(store.getFloat("Audio", 0.5f), 0.5f);
  EXPECT_FALSE(store.hasKey("Once"));
  EXPECT_TRUE(store.keys().empty());
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsStoreTest, ValuesSurviveReopenExactly) {
  const std::int32_t ints[] = {0,
                               1,
                               -1,
                               500,
                               std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  // Negative zero, a very small and a very large value, and decimals with no exact binary form
  // would each show a loss if floats went through rounded text.
  const float floats[] = {0.5f, -0.0f, 1.0e-30f, 3.4e38f, 0.1f, -123.456f};
  {
    SettingsStore store(file_);
    for (std::size_t i = 0; i < std::size(ints); ++i) {
      store.setInt("int" + std::to_string(i), ints[i]);
      store.setFloat("float" + std::to_string(i), floats[i]);
    }
    store.setInt("", 42);
    // Quotes would break a statement built by pasting the key into its text, and the last two
    // bytes are one non-ASCII character in UTF-8.
    store.setInt("quote ' \" and \xc3\xa9", 9);
    // Overwrites the 0 stored by the loop, so the reopened store must give the later value. The
    // integer loop below starts at 1 for this reason.
    store.setInt("int0", 11);
    // Journal files beside the store show the WAL mode is really in use.
    EXPECT_TRUE(fs::exists(file_.string() + "-wal"));
  }
  SettingsStore store(file_);
  EXPECT_EQ(store.getInt("int0"), 11);
  for (std::size_t i = 1; i < std::size(ints); ++i) {
    EXPECT_EQ(store.getInt("int" + std::to_string(i)), ints[i]) << i;
  }
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    const float read = store.getFloat("float" + std::to_string(i));
    // -0.0f == 0.0f is true, so the equality check alone would not notice a lost sign.
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
    EXPECT_EQ(read, floats[i]) << i;
  }
  EXPECT_EQ(store.getInt(""), 42);
  EXPECT_EQ(store.getInt("quote ' \" and \xc3\xa9"), 9);
  EXPECT_TRUE(Log::lines().empty());
}

// A key read with the other type's getter gives the caller's default; the stored value is kept.
TEST_F(SettingsStoreTest, TypeMismatchGivesTheDefaultAndWarnsOncePerKey) {
  SettingsStore store(file_);
  store.setInt("Coins", 500);
  store.setFloat("Audio", 0.75f);

  EXPECT_EQ(store.getFloat("Coins"), 0.0f);
  EXPECT_EQ(store.getFloat("Coins", 3.0f), 3.0f);
  EXPECT_EQ(store.getInt("Audio"), 0);
  EXPECT_EQ(store.getInt("Audio", 9), 9);
  EXPECT_EQ(store.getInt("Coins"), 500);
  EXPECT_EQ(store.getFloat("Audio"), 0.75f);
  // Each key was misread twice, with different defaults, yet its warning appears once. The two
  // correct reads add nothing, which leaves two lines in total.
  EXPECT_EQ(
      Log::count("settings key \"Coins\" holds an int; reading it as float gives the default"), 1u);
  EXPECT_EQ(Log::count("settings key \"Audio\" holds a float; reading it as int gives the default"),
            1u);
  EXPECT_EQ(Log::lines().size(), 2u);

  // Writing the other type replaces the kind as well as the value.
  store.setFloat("Coins", 1.5f);
  EXPECT_EQ(store.getFloat("Coins"), 1.5f);
  // The default -4 shows that neither the old 500 nor a truncated 1.5 is served as an int.
  EXPECT_EQ(store.getInt("Coins", -4), -4);
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
  {
    SettingsStore store(file_);
    store.setInt("a", 1);
    store.setInt("b", 2);
    store.setFloat("c", 3.0f);
    store.deleteKey("b");
    // Deleting a key that was never set is allowed and leaves no trace in the log, as the last
    // check of this test confirms.
    store.deleteKey("never-set");
    EXPECT_TRUE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_EQ(store.getInt("b"), 0);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
  }
  {
    SettingsStore store(file_);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
    // Done in a second session, so the rows removed are ones loaded from the file. The set that
    // follows must survive while the old keys stay gone.
    store.deleteAll();
    EXPECT_TRUE(store.keys().empty());
    store.setInt("Once", 1);
  }
  SettingsStore store(file_);
  EXPECT_EQ(store.keys(), std::vector<std::string>{"Once"});
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsStoreTest, EntriesAndDumpAreSortedByKey) {
  SettingsStore store(file_);
  store.setInt("Coins", 500);
  store.setFloat("Audio", 0.5f);
  store.setInt("Level1Check", -3);
  store.setFloat("Music", 0.1f);

  EXPECT_EQ(store.keys(), (std::vector<std::string>{"Audio", "Coins", "Level1Check", "Music"}));
  // The member that does not match the kind stays zero: an int entry has 0.0f as its float and a
  // float entry has 0 as its int. Equality compares both, so a stale value would show.
  EXPECT_EQ(store.entries(), (std::vector<SettingEntry>{{"Audio", SettingKind::Float, 0, 0.5f},
                                                        {"Coins", SettingKind::Int, 500, 0.0f},
                                                        {"Level1Check", SettingKind::Int, -3, 0.0f},
                                                        {"Music", SettingKind::Float, 0, 0.1f}}));
  // Floats print in a short form that reads back the same: 0.1f gives 0.1, not 0.100000001.
  EXPECT_EQ(store.dump(),
            "Audio float 0.5\n"
            "Coins int 500\n"
            "Level1Check int -3\n"
            "Music float 0.1\n");
}

// Every set that returned is on disk: a child reports each finished set through a pipe, keeps
// writing more, and is killed without warning in the middle of that.
TEST_F(SettingsStoreTest, KilledProcessKeepsEveryFinishedSet) {
  constexpr int kReported = 40;
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  // Forked before this test opens a store, so no open database is shared between the two
  // processes.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    SettingsStore store(file_);
    for (int i = 0; i < kReported; ++i) {
      store.setInt("int" + std::to_string(i), i * 7);
      store.setFloat("float" + std::to_string(i), static_cast<float>(i) + 0.25f);
      // Sent after both sets have returned, so n bytes received mean that pairs 0 to n - 1 must be
      // on disk.
      const char done = 1;
      if (write(channel[1], &done, 1) != 1) {
        // _exit skips destructors and exit handlers, so the child cannot remove the temporary
        // folder its parent still uses.
        _exit(2);
      }
    }
    // Never ends by itself, so the kill arrives while writes are under way. The modulo keeps the
    // file to 1000 extra keys.
    for (int i = 0;; ++i) {
      store.setInt("extra" + std::to_string(i % 1000), i);
    }
  }
  // The parent must drop its own write end. Otherwise read would never report end of file if the
  // child died early, and the loop below would hang.
  close(channel[1]);
  int received = 0;
  char byte = 0;
  while (received < kReported && read(channel[0], &byte, 1) == 1) {
    ++received;
  }
  close(channel[0]);
  kill(child, SIGKILL);
  int status = 0;
  // Reaping comes before the check of the count, so a failure leaves no child behind, and the dead
  // process has let go of the file before it is reopened here.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(received, kReported);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  SettingsStore store(file_);
  EXPECT_FALSE(store.inMemory());
  for (int i = 0; i < kReported; ++i) {
    EXPECT_EQ(store.getInt("int" + std::to_string(i)), i * 7) << i;
    EXPECT_EQ(store.getFloat("float" + std::to_string(i)), static_cast<float>(i) + 0.25f) << i;
  }
  EXPECT_TRUE(asideFiles(folder_).empty());
  EXPECT_TRUE(Log::lines().empty());
}

// The block closes the store before the bytes are read, because recent sets may sit in the journal
// file until then. 200 keys make the file long enough for the page damage done by the caller.
std::string validStoreBytes(const fs::path& scratch) {
  {
    SettingsStore store(scratch);
    for (int i = 0; i < 200; ++i) {
      store.setInt("key" + std::to_string(i), i);
    }
  }
  return readAll(scratch);
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
  const std::string valid = validStoreBytes(folder_ / "scratch.db");
  // The fill below starts at byte 4096; with a shorter string its start would lie past the end.
  ASSERT_GT(valid.size(), 4096u);
  std::string damagedPages = valid;
  // The first 4096 bytes stay valid, so the file still begins like a database and the damage lies
  // further in.
  std::fill(damagedPages.begin() + 4096, damagedPages.end(), '\x5a');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage", std::string(3000, '\x17') + "not a database"},
      {"truncated header", valid.substr(0, 40)},
      {"damaged pages", damagedPages},
  };
  for (const auto& damage : cases) {
    SCOPED_TRACE(damage.name);
    Log::clear();
    // Each case starts in an empty folder, so exactly one file may have been set aside. The store
    // of the previous round is already closed by then.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    writeAll(file_, damage.bytes);

    SettingsStore store(file_);
    EXPECT_FALSE(store.inMemory());
    EXPECT_EQ(store.keys(), std::vector<std::string>{});
    store.setInt("Coins", 500);
    EXPECT_EQ(store.getInt("Coins"), 500);

    const std::vector<fs::path> aside = asideFiles(folder_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    // The damaged file is moved and not rewritten, so whatever it held can still be examined.
    EXPECT_EQ(readAll(aside[0]), damage.bytes);
    ASSERT_EQ(Log::lines().size(), 1u);
    EXPECT_EQ(Log::lines()[0].text.find('\n'), std::string::npos);
    // The space after the path matters: the new name begins with the same path, so without it that
    // name alone would satisfy both searches.
    EXPECT_TRUE(logged(file_.string() + " ", aside[0].string()));
  }
}

// The three rounds can fall within one second, where the time stamp in the name is the same. The
// names must differ all the same, or one damaged file would replace another.
TEST_F(SettingsStoreTest, RepeatedDamageGetsDistinctAsideNames) {
  for (const char* bytes : {"first garbage", "second garbage", "third garbage"}) {
    writeAll(file_, std::string(2048, '#') + bytes);
    // A journal left by the previous round belongs to the database just overwritten, so it is
    // removed. Removing an absent file is no error.
    fs::remove(file_.string() + "-wal");
    SettingsStore store(file_);
    EXPECT_FALSE(store.inMemory());
  }
  const std::vector<fs::path> aside = asideFiles(folder_);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const fs::path& file : aside) {
    contents.push_back(readAll(file).substr(2048));
  }
  // Name order need not be the order of the rounds, so the contents are sorted before they are
  // compared.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents,
            (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

TEST_F(SettingsStoreTest, UnwritableFolderKeepsWorkingInMemory) {
  // A plain file stands where the folder should be. Nothing can be created beneath it, even by
  // root, which permission bits would not guarantee.
  const fs::path blocker = folder_ / "not-a-folder";
  writeAll(blocker, "plain file");
  const fs::path file = blocker / "prefs.db";

  SettingsStore store(file);
  EXPECT_TRUE(store.inMemory());
  EXPECT_EQ(Log::lines().size(), 1u);
  EXPECT_TRUE(logged(file.string(), "keeping settings in memory"));
  store.setInt("Coins", 500);
  store.setFloat("Audio", 0.5f);
  EXPECT_EQ(store.getInt("Coins"), 500);
  EXPECT_EQ(store.getFloat("Audio"), 0.5f);
  EXPECT_EQ(readAll(blocker), "plain file");
}

TEST_F(SettingsStoreTest, UnwritableFolderSaysWhyNothingIsSaved) {
  const fs::path blocker = folder_ / "not-a-folder";
  writeAll(blocker, "plain file");
  SettingsStore store(blocker / "prefs.db");
  EXPECT_NE(store.notSaved().find((blocker / "prefs.db").string()), std::string::npos);
  // Separates this cause from a file held by another store, which also leaves the store in memory.
  EXPECT_FALSE(store.heldElsewhere());
  EXPECT_TRUE(SettingsStore(file_).notSaved().empty());
}

// Three keys set in one transaction while the n-th write fails: all three or none land, and what
// a reopen finds is what the store showed.
TEST_F(SettingsStoreTest, ATransactionLandsWholeOrNotAtAll) {
  struct Case {
    int failingWrite;
    bool lands;
  };
  // Failing write 1, 2, 3 or 4 sinks the transaction and a fifth is not reached, so three sets in
  // a transaction take four counted writes. 0 arms no failure.
  for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{4, false},
                       Case{5, true}, Case{0, true}}) {
    SCOPED_TRACE("write " + std::to_string(c.failingWrite) + " fails");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    {
      SettingsStore store(file_);
      ASSERT_TRUE(store.setInt("Coins", 5000));
      store.failWriteAfter(c.failingWrite);
      SettingsStore::Transaction transaction(store);
      store.setInt("Coins", 3000);
      store.setInt("ScarLPuchase", 1);
      store.setFloat("Audio", 0.5f);
      EXPECT_EQ(transaction.commit(), c.lands);
      // The counter is also 0 when nothing was armed, hence the first condition. In the case of 5
      // the failure is still pending after the commit, so it does not count as having struck.
      const bool failed = c.failingWrite != 0 && store.writesBeforeFailure() == 0;
      EXPECT_EQ(failed, !c.lands);
      EXPECT_EQ(store.notSaved().empty(), c.lands);
      // In the case of 5 an armed failure is left over and would hit the next write, the set of
      // Gold.
      store.failWriteAfter(0);
      EXPECT_EQ(store.getInt("Coins"), c.lands ? 3000 : 5000);
      EXPECT_EQ(store.hasKey("ScarLPuchase"), c.lands);
      EXPECT_EQ(store.hasKey("Audio"), c.lands);
      // The transaction object is still alive here, yet Gold is found after the reopen, so commit
      // has ended the transaction whether or not it succeeded.
      EXPECT_TRUE(store.setInt("Gold", 7)) << "the store goes on after a failed transaction";
    }
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.getInt("Coins"), c.lands ? 3000 : 5000);
    EXPECT_EQ(reopened.hasKey("ScarLPuchase"), c.lands);
    EXPECT_EQ(reopened.getInt("Gold"), 7);
  }
}

TEST_F(SettingsStoreTest, ATransactionLeftWithoutCommitIsUndoneAndAnInnerOneJoinsTheOuter) {
  SettingsStore store(file_);
  const std::uint64_t revision = SettingsStore::revision();
  {
    SettingsStore::Transaction transaction(store);
    store.setInt("Coins", 1);
  }
  EXPECT_FALSE(store.hasKey("Coins"));
  EXPECT_GT(SettingsStore::revision(), revision) << "cached reads see the undo";
  {
    SettingsStore::Transaction outer(store);
    store.setInt("Coins", 1);
    {
      SettingsStore::Transaction inner(store);
      store.setInt("Gold", 2);
      EXPECT_TRUE(inner.commit());
    }
    // Opened while the outer transaction is still running, to show that a transaction belongs to
    // one store.
    SettingsStore other(folder_ / "other.db");
    EXPECT_TRUE(other.setInt("elsewhere", 1)) << "another store is not part of it";
  }
  EXPECT_FALSE(store.hasKey("Coins"));
  EXPECT_FALSE(store.hasKey("Gold")) << "the inner commit waits for the outer one";
  {
    SettingsStore::Transaction outer(store);
    store.setInt("Coins", 1);
    {
      SettingsStore::Transaction inner(store);
      store.setInt("Gold", 2);
    }
    EXPECT_FALSE(outer.commit()) << "an inner transaction left without commit undoes the outer";
  }
  EXPECT_FALSE(store.hasKey("Coins"));
  EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SettingsStoreTest, AFailedSetSaysSoAndKeepsTheOldValue) {
  SettingsStore store(file_);
  store.setInt("Coins", 5000);
  // The failure strikes once: the same set succeeds further down without being disarmed first.
  store.failWriteAfter(1);
  EXPECT_FALSE(store.setInt("Coins", 4450));
  EXPECT_EQ(store.getInt("Coins"), 5000);
  EXPECT_TRUE(logged("writing \"Coins\" failed", "injected write failure"));
  EXPECT_TRUE(store.setInt("Coins", 4450));
  EXPECT_EQ(store.getInt("Coins"), 4450);
}

TEST_F(SettingsStoreTest, ASecondHolderOfTheFileIsRefusedAndTheFirstKeepsWorking) {
  SettingsStore first(file_);
  first.setInt("Coins", 5000);
  SettingsStore second(file_);
  EXPECT_TRUE(second.heldElsewhere());
  EXPECT_TRUE(second.inMemory());
  EXPECT_FALSE(second.notSaved().empty());
  EXPECT_EQ(Log::lines().size(), 1u);
  EXPECT_TRUE(logged(file_.string(), "in use by another copy of the game"));
  EXPECT_TRUE(first.setInt("Coins", 4000)) << "no stall, no dropped write";
  // The first store must let go of the file before the second tries it again. The 4000 found then
  // was written while the second was being refused.
  first.open(folder_ / "other.db");
  second.open(file_);
  EXPECT_FALSE(second.heldElsewhere());
  EXPECT_EQ(second.getInt("Coins"), 4000);
}

// The file and its folder are readable but cannot be written (as a player whose save folder is
// read-only): the stored values show, changes live in memory, the file stays as it was. Root
// writes anywhere, so then the store is opened by a child that gave up root.
TEST_F(SettingsStoreTest, AReadOnlyFileShowsItsValuesAndKeepsChangesInMemory) {
  {
    SettingsStore store(file_);
    store.setInt("Coins", 5000);
    store.setFloat("Audio", 0.25f);
  }
  const std::string bytes = readAll(file_);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The execute bit stays, since without it the file inside could not be reached even for reading.
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
  // Runs in the child process of EXPECT_EXIT, where a failed expectation would not count in the
  // parent. Results are therefore gathered in booleans and handed back as the exit code: 0 passed,
  // 1 failed, 3 could not give up root.
  const auto check = [&] {
    if (geteuid() == 0 && setresuid(65534, 65534, 65534) != 0) {
      std::_Exit(3);
    }
    Log::clear();
    SettingsStore store(file_);
    const bool opened = store.inMemory() && !store.notSaved().empty() && !store.heldElsewhere() &&
                        store.getInt("Coins") == 5000 && store.getFloat("Audio") == 0.25f &&
                        Log::lines().size() == 1 &&
                        logged(file_.string(), "changes are kept in memory for this run only");
    const bool changes = store.setInt("Coins", 4450) && store.getInt("Coins") == 4450;
    // _Exit runs no destructors, so the child leaves the shared temporary folder alone.
    std::_Exit(opened && changes ? 0 : 1);
  };
  EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
  // Write permission is restored so that the temporary folder can be emptied afterwards.
  fs::permissions(folder_, fs::perms::owner_all);
  EXPECT_EQ(readAll(file_), bytes);
}

TEST_F(SettingsStoreTest, OpenSwitchesFiles) {
  SettingsStore store(file_);
  store.setInt("first", 1);
  store.open(folder_ / "other.db");
  EXPECT_FALSE(store.hasKey("first"));
  EXPECT_EQ(store.file(), folder_ / "other.db");
  store.open(file_);
  EXPECT_EQ(store.getInt("first"), 1);
}

TEST_F(SettingsStoreTest, CurrentStoreIsClearedWhenItIsDestroyed) {
  EXPECT_EQ(SettingsStore::current(), nullptr) << "no engine, no store";
  Engine engine;
  ASSERT_EQ(SettingsStore::current(), nullptr);
  {
    SettingsStore store(file_);
    // The store is a local that the caller owns. Its destructor has to clear this pointer, or
    // current() would dangle after the block.
    SettingsStore::setCurrent(&store);
    SettingsStore::current()->setInt("Once", 1);
    EXPECT_EQ(store.getInt("Once"), 1);
  }
  EXPECT_EQ(SettingsStore::current(), nullptr);
}

}  // namespace
}  // namespace engine
