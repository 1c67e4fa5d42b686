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
// everything it wrote. A damaged file is moved aside and a fresh store started; a folder that
// cannot be written leaves the store working in memory. Errors are logged, never thrown.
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

  // Closes the current file and opens another one (created when absent).
  void open(const std::filesystem::path& file);

  std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
  float getFloat(std::string_view key, float defaultValue = 0.0f);
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  bool hasKey(std::string_view key);
  void deleteKey(std::string_view key);
  void deleteAll();

  // Sorted by key.
  std::vector<std::string> keys();
  std::vector<SettingEntry> entries();
  // One line per key, "key int 500" or "key float 0.5", sorted by key.
  std::string dump();

  // True when the store keeps its values only until the process ends.
  bool inMemory() const { return inMemory_; }
  // The file in use; empty in memory.
  const std::filesystem::path& file() const { return file_; }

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

  enum class OpenResult { Ok, NotADatabase, Failed };

  OpenResult tryOpen(const std::filesystem::path& file, std::string& reason);
  void openInMemory();
  bool queryText(const char* sql, std::string& result);
  bool prepareStatements();
  void close();
  static bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside,
                        std::error_code& error);
  void run(sqlite3_stmt* statement, const char* action, std::string_view key);
  void warnMismatch(std::string_view key, SettingKind stored);
  void logError(const char* action, std::string_view key);

  std::unique_ptr<sqlite3, DatabaseCloser> db_;
  Statement get_;
  Statement set_;
  Statement delete_;
  Statement deleteAll_;
  Statement list_;
  std::filesystem::path file_;
  bool inMemory_ = true;
  std::set<std::string, std::less<>> mismatchWarned_;
};

}  // namespace engine
