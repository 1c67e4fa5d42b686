#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/settings_store.h"

namespace game {

// One key of the settings store read and written like a variable. Without a store every read
// gives 0 and writes are dropped (`set` says false), so a screen never crashes on a missing store.
// A read is kept until the store changes, so screens may read every frame without querying the
// store.
class StoredInt {
 public:
  explicit constexpr StoredInt(const char* key) : key_(key) {}
  std::int32_t get() const {
    if (revision_ != engine::SettingsStore::revision()) {
      engine::SettingsStore* store = engine::SettingsStore::current();
      value_ = store != nullptr ? store->getInt(key_) : 0;
      revision_ = engine::SettingsStore::revision();
    }
    return value_;
  }
  bool set(std::int32_t value) const {
    engine::SettingsStore* store = engine::SettingsStore::current();
    return store != nullptr && store->setInt(key_, value);
  }
  operator std::int32_t() const { return get(); }  // NOLINT: reads like the stored property
  const StoredInt& operator=(std::int32_t value) const {
    set(value);
    return *this;
  }
  const char* key() const { return key_; }

 private:
  const char* key_;
  mutable std::uint64_t revision_ = 0;
  mutable std::int32_t value_ = 0;
};

class StoredFloat {
 public:
  explicit constexpr StoredFloat(const char* key) : key_(key) {}
  float get() const {
    if (revision_ != engine::SettingsStore::revision()) {
      engine::SettingsStore* store = engine::SettingsStore::current();
      value_ = store != nullptr ? store->getFloat(key_) : 0.0f;
      revision_ = engine::SettingsStore::revision();
    }
    return value_;
  }
  bool set(float value) const {
    engine::SettingsStore* store = engine::SettingsStore::current();
    return store != nullptr && store->setFloat(key_, value);
  }
  operator float() const { return get(); }  // NOLINT: reads like the stored property
  const StoredFloat& operator=(float value) const {
    set(value);
    return *this;
  }
  const char* key() const { return key_; }

 private:
  const char* key_;
  mutable std::uint64_t revision_ = 0;
  mutable float value_ = 0;
};

// The stored values set while it is open land together when `commit` succeeds, or not at all
// (also when it is left without a commit). Without a store nothing can be committed.
class StoredChanges {
 public:
  StoredChanges() {
    if (engine::SettingsStore* store = engine::SettingsStore::current()) {
      transaction_.emplace(*store);
    }
  }
  bool commit() { return transaction_.has_value() && transaction_->commit(); }

 private:
  std::optional<engine::SettingsStore::Transaction> transaction_;
};

}  // namespace game
