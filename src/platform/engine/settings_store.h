#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class SettingKind { Int, Float };

// One stored key, as listed by dumps.
struct SettingEntry {
  std::string key;
  SettingKind kind;
  std::int32_t intValue;
  float floatValue;

  bool operator==(const SettingEntry&) const = default;
};

// The persistent key-value settings store: 32-bit ints and floats by text key, one row per key in
// an SQLite file. Every set is committed (and synced) before it returns, so a killed process keeps
// everything it wrote; a `Transaction` commits several sets at once or none of them. A damaged
// file is moved aside and a fresh store started. A file that can be read but not written (a
// read-only folder, a full disk) is copied into memory, so the run shows the stored progress but
// keeps its changes only until it ends; a path that cannot be opened at all starts an empty store
// in memory. Either way `notSaved()` says why. A file that another process holds (a second copy
// of the game) is not opened: `heldElsewhere()` tells the caller to stop. Errors are logged, never
// thrown.
//
// A key read with the other type's getter gives the default: the stored number is not converted,
// so a mistyped read is visible as 0 rather than as a silently rounded value. One warning is
// logged per key.
class SettingsStore {
 public:
  // An in-memory store, for tests and for runs that keep nothing.
  SettingsStore();
  explicit SettingsStore(const std::filesystem::path& file);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Several sets that land together: `commit()` makes them all durable, or, when any of them or
  // the commit failed, none of them; a transaction left without a commit undoes its sets. While
  // one is open every set and delete of the store belongs to it; a transaction opened inside
  // another joins it, and only the outermost commit writes.
  class Transaction {
   public:
    explicit Transaction(SettingsStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // False, with the sets undone, when anything in the transaction failed.
    bool commit();

   private:
    SettingsStore& store_;
    bool open_;
  };

  // Closes the current file and opens another one (created when absent).
  void open(const std::filesystem::path& file);

  std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
  float getFloat(std::string_view key, float defaultValue = 0.0f);
  // False, with one log line, when the value could not be stored.
  bool setInt(std::string_view key, std::int32_t value);
  bool setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key);
  bool deleteKey(std::string_view key);
  bool deleteAll();

  // Sorted by key.
  std::vector<std::string> keys();
  std::vector<SettingEntry> entries();
  // One line per key, "key int 500" or "key float 0.5", sorted by key.
  std::string dump();

  // True when the store keeps its values only until the process ends.
  bool inMemory() const { return inMemory_; }
  // The file in use; empty in memory.
  const std::filesystem::path& file() const { return file_; }
  // Why changes are not kept past this run (the file is read-only, cannot be opened, the disk
  // is full); empty while they are saved.
  const std::string& notSaved() const { return notSaved_; }
  // True when another process holds the file; the store then runs empty in memory.
  bool heldElsewhere() const { return heldElsewhere_; }

  // For fault tests: the `count`-th write from now (a set, a delete or a commit) fails as a full
  // disk would; 0 turns this off.
  void failWriteAfter(int count) { failWriteAfter_ = count; }
  // What is left of that count: above 0 while the failure has not happened yet.
  int writesBeforeFailure() const { return failWriteAfter_; }

  // The store lent to the running engine for game code; null until one is set.
  static SettingsStore* current();
  static void setCurrent(SettingsStore* store);

  // Goes up with every change of any store's contents and of the current store, so a reader can
  // keep a value until the revision moves (per-frame reads then cost no query).
  static std::uint64_t revision() { return revision_; }

 private:
  static inline std::uint64_t revision_ = 1;

  struct DatabaseCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  enum class OpenResult { Ok, NotADatabase, HeldElsewhere, Failed };

  OpenResult tryOpen(const std::filesystem::path& file, std::string& reason);
  bool lockFile(const std::filesystem::path& file, std::string& reason);
  void unlockFile();
  // Copies a file that cannot be opened for writing into memory; false when it cannot be read.
  bool openCopyInMemory(const std::filesystem::path& file, std::string& reason);
  void openInMemory();
  bool queryText(const char* sql, std::string& result);
  bool prepareStatements();
  void close();
  static bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
                        std::error_code& error);
  bool run(sqlite3_stmt* statement, const char* action, std::string_view key);
  bool execute(const char* sql, const char* action);
  bool injectedFailure();
  void noteWriteFailure();
  bool beginTransaction();
  bool endTransaction(bool commit);
  void warnMismatch(std::string_view key, SettingKind stored);
  void logError(const char* action, std::string_view key, const char* reason = nullptr);

  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement get_;
  Statement set_;
  Statement delete_;
  Statement deleteAll_;
  Statement list_;
  std::filesystem::path file_;
  bool inMemory_ = true;
  std::string notSaved_;
  bool heldElsewhere_ = false;
  int lockDescriptor_ = -1;
  int transactionDepth_ = 0;
  bool transactionFailed_ = false;
  int failWriteAfter_ = 0;
  std::set<std::string, std::less<>> mismatchWarned_;
};

}  // namespace engine
