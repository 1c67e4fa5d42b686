/*
 * Keeps int and float settings in one SQLite table, read and written through five prepared
 * statements that live as long as the connection. Opening locks a side file, checks the database
 * and falls back step by step: a damaged file is moved away, an unwritable one is copied into
 * memory, and failing that an empty memory store is used. Sets and deletes go through run(), which
 * shares a depth counter and a failed flag with Transaction, so one lost write undoes the whole
 * group. The static revision counter moves with writes, reopening and a change of current store,
 * which tells callers when to read again.
 */
#include "platform/engine/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A checkpoint or a reader of this process's own file gets this long to let go; another copy of
// the game never shares the file, its lock file keeps it out.
constexpr int kBusyTimeoutMs = 2000;

// Given to logError as the reason, because SQLite itself has seen no error and its own message
// would be misleading.
constexpr const char* kInjectedFailure = "injected write failure";

// The value column has no declared type, so SQLite applies no conversion and keeps a bound integer
// as an integer and a bound double as a real. IF NOT EXISTS lets this run on each open, on a fresh
// file and a filled one alike.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'float')), "
    "value NOT NULL)";

const char* kindName(SettingKind kind) {
  return kind == SettingKind::Int ? "int" : "float";
}

// Anything but the exact text "float", a null included, counts as Int; the CHECK in the schema
// admits only the two names.
SettingKind columnKind(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text != nullptr && std::string_view(reinterpret_cast<const char*>(text)) == "float"
             ? SettingKind::Float
             : SettingKind::Int;
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the key's characters must stay
// alive until the statement has been stepped. The length is passed because a string_view need not
// end in a zero byte.
void bindKey(sqlite3_stmt* statement, std::string_view key) {
  // A null pointer would bind SQL NULL; the empty key is a key like any other.
  const char* text = key.empty() ? "" : key.data();
  sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
}

// Extended result codes carry the primary code in their low byte. For example SQLITE_CORRUPT_VTAB
// is 267, and 267 & 0xff is 11, SQLITE_CORRUPT, so it counts as damage; SQLITE_IOERR_READ is 266
// and gives 10, which does not.
bool isNotADatabase(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string(text, length);
}

// Tries the plain stamped name first, then the same name with -2, -3 and so on. The "-wal" name is
// tested too, because moveAside renames the log beside the new name and a rename would silently
// replace an older one.
fs::path unusedAsidePath(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + timestamp();
  fs::path candidate = base;
  std::error_code error;
  for (int suffix = 2;
       fs::exists(candidate, error) || fs::exists(candidate.string() + "-wal", error); ++suffix) {
    candidate = base + "-" + std::to_string(suffix);
  }
  return candidate;
}

// Copies a stored file and its write-ahead log into a private folder, where SQLite may write
// while it brings the log in; the folder goes with the object.
class ScratchCopy {
 public:
  bool make(const fs::path& file, std::string& reason) {
    std::string pattern = (fs::temp_directory_path() / "commando-store-copy-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      reason = std::string("cannot make a scratch folder: ") + std::strerror(errno);
      return false;
    }
    // Set as soon as the folder exists, so the destructor also removes it when one of the copies
    // below fails.
    folder_ = pattern;
    std::error_code error;
    fs::copy_file(file, copy(), error);
    const fs::path wal = file.string() + "-wal";
    // A store without a log is normal: exists() then gives false and leaves no error. When there
    // is one, it holds commits that may not be in the main file yet, and SQLite finds it only
    // under the database's own name plus "-wal".
    if (!error && fs::exists(wal, error)) {
      fs::copy_file(wal, copy().string() + "-wal", error);
    }
    if (error) {
      reason = "cannot read " + file.string() + " (" + error.message() + ")";
      return false;
    }
    return true;
  }
  ~ScratchCopy() {
    if (!folder_.empty()) {
      std::error_code ignored;
      fs::remove_all(folder_, ignored);
    }
  }
  fs::path copy() const { return folder_ / "prefs.db"; }

 private:
  fs::path folder_;
};

}  // namespace

// open_ stays false when the store has no database at all; commit() then returns false and the
// destructor has nothing to undo.
SettingsStore::Transaction::Transaction(SettingsStore& store)
    : store_(store), open_(store.beginTransaction()) {}

SettingsStore::Transaction::~Transaction() {
  if (open_) {
    store_.endTransaction(false);
  }
}

bool SettingsStore::Transaction::commit() {
  if (!open_) {
    return false;
  }
  // Cleared before the result is known: endTransaction lowers the depth and rolls back by itself
  // if the commit fails, so the destructor must not end the transaction a second time.
  open_ = false;
  return store_.endTransaction(true);
}

void SettingsStore::DatabaseCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void SettingsStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SettingsStore::SettingsStore() {
  openInMemory();
}

SettingsStore::SettingsStore(const fs::path& file) {
  open(file);
}

// Withdraws the store from the engine's services before closing it, so that game code cannot pick
// up a store whose database is gone. The new revision makes holders of cached values read again.
SettingsStore::~SettingsStore() {
  if (Services* services = Engine::currentServices()) {
    services->withdraw(this);
  }
  ++revision_;
  close();
}

SettingsStore* SettingsStore::current() {
  return currentService<SettingsStore>();
}

void SettingsStore::setCurrent(SettingsStore* store) {
  setCurrentService(store);
  ++revision_;
}

// Each failure path calls close() before going on, so no half-opened handle, statement or lock is
// carried into the next attempt. close() leaves notSaved_ and heldElsewhere_ alone, which is why
// they are cleared here and why a reason set below survives later closes.
void SettingsStore::open(const fs::path& file) {
  ++revision_;
  close();
  notSaved_.clear();
  heldElsewhere_ = false;
  std::string reason;
  OpenResult result = tryOpen(file, reason);
  if (result == OpenResult::NotADatabase) {
    close();
    std::error_code error;
    const fs::path aside = unusedAsidePath(file);
    if (moveAside(file, aside, error)) {
      Log::warning("settings store " + file.string() + " is not a valid database (" + reason +
                   "); moved it to " + aside.string() + " and started a fresh store");
      // Any failure of the second attempt becomes Failed, so a file is moved aside at most once
      // per open.
      result = tryOpen(file, reason) == OpenResult::Ok ? OpenResult::Ok : OpenResult::Failed;
    } else {
      reason = "not a valid database and could not be moved to " + aside.string() + " (" +
               error.message() + ")";
      result = OpenResult::Failed;
    }
  }
  if (result == OpenResult::HeldElsewhere) {
    close();
    Log::error("settings store " + file.string() + " is in use by another copy of the game (" +
               reason + "); this one keeps nothing");
    heldElsewhere_ = true;
    notSaved_ = "another copy of the game is using " + file.string();
    openInMemory();
    return;
  }
  if (result == OpenResult::Failed) {
    close();
    notSaved_ = file.string() + ": " + reason;
    std::string copyReason;
    // On success the store already counts as in memory, with an empty file(); only notSaved_ tells
    // that its values came from a file.
    if (openCopyInMemory(file, copyReason)) {
      Log::error("settings store " + file.string() + ": " + reason +
                 "; showing the stored values, but changes are kept in memory for this run only");
      return;
    }
    close();
    Log::error("settings store " + file.string() + ": " + reason +
               "; keeping settings in memory for this run");
    openInMemory();
  }
}

bool SettingsStore::lockFile(const fs::path& file, std::string& reason) {
  const fs::path lock = file.string() + ".lock";
  // O_CLOEXEC keeps the descriptor out of programs this process starts, which would otherwise hold
  // the lock after the game has ended. The lock belongs to the open descriptor, not to the file's
  // existence, so a lock file left by a killed process does not block the next start.
  lockDescriptor_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (lockDescriptor_ < 0) {
    reason = "cannot create " + lock.string() + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
    // The message is built before unlockFile(), whose close() may change errno. heldElsewhere_ is
    // what lets tryOpen tell a refused lock from a lock file that could not be created, as in a
    // read-only folder.
    reason = std::string("locking ") + lock.string() + ": " + std::strerror(errno);
    unlockFile();
    heldElsewhere_ = true;
    return false;
  }
  return true;
}

void SettingsStore::unlockFile() {
  if (lockDescriptor_ >= 0) {
    ::close(lockDescriptor_);
    lockDescriptor_ = -1;
  }
}

bool SettingsStore::openCopyInMemory(const fs::path& file, std::string& reason) {
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    reason = "nothing stored";
    return false;
  }
  // Declared before the source connection, so it is destroyed after it: the connection closes
  // first, then its folder is deleted.
  ScratchCopy scratch;
  if (!scratch.make(file, reason)) {
    return false;
  }
  sqlite3* rawSource = nullptr;
  const int code =
      sqlite3_open_v2(scratch.copy().c_str(), &rawSource, SQLITE_OPEN_READWRITE, nullptr);
  std::unique_ptr<sqlite3, DatabaseCloser> source(rawSource);
  // Gives the backup a target connection and sets inMemory_ and clears file_. The empty table it
  // creates is overwritten by the copied pages.
  openInMemory();
  if (code != SQLITE_OK || !db_) {
    reason = rawSource != nullptr ? sqlite3_errmsg(rawSource) : sqlite3_errstr(code);
    return false;
  }
  // The statements hold the target's schema; the copy replaces it, so they are made again.
  get_.reset();
  set_.reset();
  delete_.reset();
  deleteAll_.reset();
  list_.reset();
  sqlite3_backup* backup = sqlite3_backup_init(db_.get(), "main", source.get(), "main");
  // A page count of -1 copies the whole database in one step, so anything but SQLITE_DONE is a
  // failure.
  const bool copied = backup != nullptr && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
  sqlite3_backup_finish(backup);
  std::string check;
  if (!copied || !queryText("PRAGMA quick_check", check) || check != "ok" ||
      sqlite3_exec(db_.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      !prepareStatements()) {
    reason = sqlite3_errmsg(copied ? db_.get() : source.get());
    return false;
  }
  return true;
}

SettingsStore::OpenResult SettingsStore::tryOpen(const fs::path& file, std::string& reason) {
  std::error_code error;
  // A bare file name has an empty parent path, and there is no folder to create for it.
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path(), error);
    if (error) {
      reason = "cannot create folder " + file.parent_path().string() + " (" + error.message() + ")";
      return OpenResult::Failed;
    }
  }
  if (!lockFile(file, reason)) {
    return heldElsewhere_ ? OpenResult::HeldElsewhere : OpenResult::Failed;
  }
  sqlite3* raw = nullptr;
  const int code =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands back a connection even when opening fails. Taking ownership before
  // looking at the code gets it closed, and keeps it usable for the error message.
  db_.reset(raw);
  if (code != SQLITE_OK) {
    reason = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
    return OpenResult::Failed;
  }
  // SQLite opens a write-protected file read-only without reporting an error, even though
  // READWRITE was asked for, so this has to be tested separately.
  if (sqlite3_db_readonly(raw, "main") == 1) {
    reason = "file is read-only";
    return OpenResult::Failed;
  }
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);

  // Debian builds SQLite with the rollback journal as default: ask for WAL and full syncs, so
  // each autocommitted set reaches the disk before it returns.
  std::string journalMode;
  std::string check;
  // Opening does not yet read the file; these are the first statements to touch it, so a file that
  // is no database shows up here. The chain stops at the first failure, which keeps sqlite3_errmsg
  // about that step.
  const bool ok =
      queryText("PRAGMA journal_mode=WAL", journalMode) &&
      sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
      queryText("PRAGMA quick_check", check) &&
      sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    reason = sqlite3_errmsg(raw);
    return isNotADatabase(sqlite3_extended_errcode(raw)) ? OpenResult::NotADatabase
                                                         : OpenResult::Failed;
  }
  // The check reports damage as ordinary result rows, not as an error code, so the text has to be
  // compared. Line breaks are replaced to keep the log entry on one line.
  if (check != "ok") {
    std::replace(check.begin(), check.end(), '\n', ' ');
    reason = "integrity check: " + check;
    return OpenResult::NotADatabase;
  }
  if (journalMode != "wal") {
    Log::warning("settings store " + file.string() + " runs in journal mode " + journalMode +
                 " because WAL is not available");
  }
  if (!prepareStatements()) {
    reason = sqlite3_errmsg(raw);
    return OpenResult::Failed;
  }
  // Set only after everything has worked, so a failed attempt leaves the values close() gave them.
  file_ = file;
  inMemory_ = false;
  return OpenResult::Ok;
}

// If even this fails, close() leaves the statements null; getters then return their defaults and
// setters return false.
void SettingsStore::openInMemory() {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open(":memory:", &raw);
  db_.reset(raw);
  if (code != SQLITE_OK || sqlite3_exec(raw, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      !prepareStatements()) {
    Log::error("settings store: cannot start an in-memory store; settings are not kept");
    close();
  }
  file_.clear();
  inMemory_ = true;
}

// Gives the first column of the first row. A statement that yields no row also succeeds, leaving
// result as it was.
bool SettingsStore::queryText(const char* sql, std::string& result) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK) {
    return false;
  }
  Statement statement(raw);
  const int code = sqlite3_step(raw);
  if (code == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(raw, 0);
    result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return true;
  }
  return code == SQLITE_DONE;
}

// The table must exist first, since SQLite resolves names while preparing. The upsert replaces
// kind along with value, so setFloat on a key that held an int turns it into a float key.
bool SettingsStore::prepareStatements() {
  const auto prepare = [this](const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code == SQLITE_OK;
  };
  return prepare("SELECT kind, value FROM settings WHERE key = ?1", get_) &&
         prepare(
             "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
             "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
             set_) &&
         prepare("DELETE FROM settings WHERE key = ?1", delete_) &&
         prepare("DELETE FROM settings", deleteAll_) &&
         prepare("SELECT key, kind, value FROM settings ORDER BY key", list_);
}

// Statements go before their connection, and the lock is released last, so SQLite's final
// checkpoint on closing still runs under it.
void SettingsStore::close() {
  get_.reset();
  set_.reset();
  delete_.reset();
  deleteAll_.reset();
  list_.reset();
  db_.reset();
  unlockFile();
  file_.clear();
  inMemory_ = true;
  transactionDepth_ = 0;
  transactionFailed_ = false;
  mismatchWarned_.clear();
}

bool SettingsStore::moveAside(const fs::path& file, const fs::path& aside, std::error_code& error) {
  fs::rename(file, aside, error);
  if (error) {
    return false;
  }
  // A log left beside the damaged file belongs to it, not to the fresh store; the shared-memory
  // index is rebuilt from the log, so it can go.
  const fs::path wal = file.string() + "-wal";
  std::error_code ignored;
  if (fs::exists(wal, ignored)) {
    fs::rename(wal, aside.string() + "-wal", ignored);
  }
  fs::remove(file.string() + "-shm", ignored);
  return true;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) {
  if (!get_) {
    return defaultValue;
  }
  sqlite3_stmt* statement = get_.get();
  bindKey(statement, key);
  std::int32_t result = defaultValue;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    if (columnKind(statement, 0) == SettingKind::Int) {
      result = sqlite3_column_int(statement, 1);
    } else {
      warnMismatch(key, SettingKind::Float);
    }
  } else if (code != SQLITE_DONE) {
    logError("reading", key);
  }
  // Ends the read; a statement left on its row would hold a read transaction open and keep
  // checkpoints from finishing.
  sqlite3_reset(statement);
  return result;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) {
  if (!get_) {
    return defaultValue;
  }
  sqlite3_stmt* statement = get_.get();
  bindKey(statement, key);
  float result = defaultValue;
  const int code = sqlite3_step(statement);
  if (code == SQLITE_ROW) {
    if (columnKind(statement, 0) == SettingKind::Float) {
      result = static_cast<float>(sqlite3_column_double(statement, 1));
    } else {
      warnMismatch(key, SettingKind::Int);
    }
  } else if (code != SQLITE_DONE) {
    logError("reading", key);
  }
  sqlite3_reset(statement);
  return result;
}

bool SettingsStore::setInt(std::string_view key, std::int32_t value) {
  if (!set_) {
    return false;
  }
  bindKey(set_.get(), key);
  sqlite3_bind_text(set_.get(), 2, kindName(SettingKind::Int), -1, SQLITE_STATIC);
  sqlite3_bind_int(set_.get(), 3, value);
  // Goes up before the outcome is known; after a failed write a caching reader merely queries once
  // more.
  ++revision_;
  return run(set_.get(), "writing", key);
}

bool SettingsStore::setFloat(std::string_view key, float value) {
  if (!set_) {
    return false;
  }
  bindKey(set_.get(), key);
  sqlite3_bind_text(set_.get(), 2, kindName(SettingKind::Float), -1, SQLITE_STATIC);
  // Each float fits a double exactly, so getFloat returns the same value. SQLite turns NaN into
  // NULL, which the NOT NULL column refuses, so setting NaN fails and is logged.
  sqlite3_bind_double(set_.get(), 3, static_cast<double>(value));
  ++revision_;
  return run(set_.get(), "writing", key);
}

// Looks for the row only; a key stored with either kind counts.
bool SettingsStore::hasKey(std::string_view key) {
  if (!get_) {
    return false;
  }
  bindKey(get_.get(), key);
  const int code = sqlite3_step(get_.get());
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    logError("reading", key);
  }
  sqlite3_reset(get_.get());
  return code == SQLITE_ROW;
}

bool SettingsStore::deleteKey(std::string_view key) {
  if (!delete_) {
    return false;
  }
  bindKey(delete_.get(), key);
  ++revision_;
  // Deleting an absent key also ends in SQLITE_DONE and so returns true.
  return run(delete_.get(), "deleting", key);
}

bool SettingsStore::deleteAll() {
  if (!deleteAll_) {
    return false;
  }
  ++revision_;
  return run(deleteAll_.get(), "deleting all keys", {});
}

std::vector<SettingEntry> SettingsStore::entries() {
  std::vector<SettingEntry> result;
  if (!list_) {
    return result;
  }
  sqlite3_stmt* statement = list_.get();
  int code = SQLITE_ROW;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* key = sqlite3_column_text(statement, 0);
    // The byte count keeps keys that contain zero bytes whole.
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
    SettingEntry entry{std::string(reinterpret_cast<const char*>(key), length),
                       columnKind(statement, 1), 0, 0.0f};
    if (entry.kind == SettingKind::Int) {
      entry.intValue = sqlite3_column_int(statement, 2);
    } else {
      entry.floatValue = static_cast<float>(sqlite3_column_double(statement, 2));
    }
    result.push_back(std::move(entry));
  }
  // After an error the rows read so far are still returned.
  if (code != SQLITE_DONE) {
    logError("listing keys", {});
  }
  sqlite3_reset(statement);
  return result;
}

std::vector<std::string> SettingsStore::keys() {
  std::vector<std::string> result;
  for (SettingEntry& entry : entries()) {
    result.push_back(std::move(entry.key));
  }
  return result;
}

std::string SettingsStore::dump() {
  std::string text;
  for (const SettingEntry& entry : entries()) {
    char number[32];
    // to_chars writes the shortest text that reads back as the same number, whatever the locale:
    // 0.1f gives "0.1". It adds no terminator, so the text is appended up to converted.ptr.
    const auto converted = entry.kind == SettingKind::Int
                               ? std::to_chars(number, number + sizeof number, entry.intValue)
                               : std::to_chars(number, number + sizeof number, entry.floatValue);
    text += entry.key;
    text += ' ';
    text += kindName(entry.kind);
    text += ' ';
    text.append(number, converted.ptr);
    text += '\n';
  }
  return text;
}

// Expects the parameters to be bound already. Whatever the outcome, it resets the statement and
// clears the bindings, which drops the pointer to the caller's key.
bool SettingsStore::run(sqlite3_stmt* statement, const char* action, std::string_view key) {
  bool ok = false;
  if (transactionDepth_ > 0 && transactionFailed_) {
    // A transaction that already lost a write takes nothing more: it is undone as a whole.
  } else if (injectedFailure()) {
    logError(action, key, kInjectedFailure);
  } else if (sqlite3_step(statement) == SQLITE_DONE) {
    ok = true;
  } else {
    logError(action, key);
  }
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  if (!ok) {
    noteWriteFailure();
  }
  return ok;
}

bool SettingsStore::execute(const char* sql, const char* action) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) {
    return true;
  }
  logError(action, {});
  return false;
}

bool SettingsStore::injectedFailure() {
  // With a count of 2 the first write lowers it to 1 and goes through, the second lowers it to 0
  // and fails, and from then on 0 means off. A count of 3 and a transaction of two sets makes the
  // commit fail.
  return failWriteAfter_ > 0 && --failWriteAfter_ == 0;
}

void SettingsStore::noteWriteFailure() {
  if (transactionDepth_ > 0) {
    transactionFailed_ = true;
  }
  // The first reason stays. A memory store either got its reason in open() or was never meant to
  // save.
  if (notSaved_.empty() && !inMemory_) {
    notSaved_ = file_.string() + ": a change could not be saved";
  }
}

bool SettingsStore::beginTransaction() {
  if (!db_) {
    return false;
  }
  if (transactionDepth_ == 0) {
    // IMMEDIATE takes the write lock now, so a conflict shows here and not at the first set. If it
    // fails, the depth still goes up and true is returned: run() then refuses the writes and the
    // final commit reports false.
    transactionFailed_ = !execute("BEGIN IMMEDIATE", "starting a transaction");
  }
  ++transactionDepth_;
  return true;
}

bool SettingsStore::endTransaction(bool commit) {
  if (!commit) {
    transactionFailed_ = true;
  }
  if (--transactionDepth_ > 0) {
    // An inner commit writes nothing; true only means that nothing has failed so far. An inner
    // transaction dropped at depth 2 sets the failed flag, so the outer commit at depth 1 skips
    // COMMIT, rolls back and returns false.
    return !transactionFailed_;
  }
  bool committed = false;
  if (!transactionFailed_) {
    if (injectedFailure()) {
      logError("committing", {}, kInjectedFailure);
    } else {
      committed = execute("COMMIT", "committing");
    }
    if (!committed) {
      noteWriteFailure();
    }
  }
  // Autocommit is 0 only while a transaction is open. After a failed BEGIN, or when SQLite has
  // already rolled back by itself, there is nothing to undo and ROLLBACK would be an error.
  if (!committed && sqlite3_get_autocommit(db_.get()) == 0) {
    execute("ROLLBACK", "undoing a transaction");
  }
  transactionFailed_ = false;
  // Moves after a rollback too, because values read during the transaction may have gone back to
  // the old ones.
  ++revision_;
  return committed;
}

// stored is the kind found in the row; with two kinds, the getter that was called must be for the
// other one.
void SettingsStore::warnMismatch(std::string_view key, SettingKind stored) {
  if (mismatchWarned_.contains(key)) {
    return;
  }
  mismatchWarned_.emplace(key);
  const char* asked = stored == SettingKind::Int ? "float" : "int";
  Log::warning("settings key \"" + std::string(key) + "\" holds " +
               (stored == SettingKind::Int ? "an int" : "a float") + "; reading it as " + asked +
               " gives the default");
}

// Without a reason the text comes from the connection's latest error, so this has to be called
// before any other SQLite call replaces it.
void SettingsStore::logError(const char* action, std::string_view key, const char* reason) {
  std::string text =
      "settings store " + (inMemory_ ? std::string("in memory") : file_.string()) + ": " + action;
  if (!key.empty()) {
    text += " \"" + std::string(key) + "\"";
  }
  Log::error(text + " failed: " + (reason != nullptr ? reason : sqlite3_errmsg(db_.get())));
}

}  // namespace engine
