#pragma once

#include <cstdint>

#include "platform/engine/settings_store.h"

namespace game {

// One key of the settings store read and written like a variable. Without a store every read
// gives 0 and writes are dropped, so a screen never crashes on a missing store.
class StoredInt {
 public:
  explicit constexpr StoredInt(const char* key) : key_(key) {}
  std::int32_t get() const {
    engine::SettingsStore* store = engine::SettingsStore::current();
    return store != nullptr ? store->getInt(key_) : 0;
  }
  void set(std::int32_t value) const {
    if (engine::SettingsStore* store = engine::SettingsStore::current()) {
      store->setInt(key_, value);
    }
  }
  operator std::int32_t() const { return get(); }  // NOLINT: reads like the stored property
  const StoredInt& operator=(std::int32_t value) const {
    set(value);
    return *this;
  }
  const char* key() const { return key_; }

 private:
  const char* key_;
};

class StoredFloat {
 public:
  explicit constexpr StoredFloat(const char* key) : key_(key) {}
  float get() const {
    engine::SettingsStore* store = engine::SettingsStore::current();
    return store != nullptr ? store->getFloat(key_) : 0.0f;
  }
  void set(float value) const {
    if (engine::SettingsStore* store = engine::SettingsStore::current()) {
      store->setFloat(key_, value);
    }
  }
  operator float() const { return get(); }  // NOLINT: reads like the stored property
  const StoredFloat& operator=(float value) const {
    set(value);
    return *this;
  }
  const char* key() const { return key_; }

 private:
  const char* key_;
};

}  // namespace game
