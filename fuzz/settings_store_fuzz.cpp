// The settings store opened on an arbitrary file: it must read, write and commit or fall back to
// a fresh store, never crash.
#include "fuzz_support.h"
#include "platform/engine/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Scratch scratch;
  fuzz::quietLog();
  const std::filesystem::path folder = scratch.path() / "save";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "prefs.db";
  fuzz::writeFile(file, fuzz::text(data, size));
  {
    engine::SettingsStore store(file);
    store.entries();
    store.getInt("Coins");
    store.getFloat("Audio");
    {
      engine::SettingsStore::Transaction transaction(store);
      store.setInt("Coins", 4800);
      store.setInt("PistolDemageUpgrade", 2);
      transaction.commit();
    }
    store.getInt("Coins");
    store.deleteKey("Coins");
  }
  return 0;
}
