// The JSON settings files (engine, kits, navigation) on arbitrary bytes.
#include "fuzz_support.h"
#include "platform/engine/app_settings.h"
#include "platform/kits/kit_settings.h"
#include "platform/nav/nav_settings.h"

// Each input overwrites the same settings.json in a scratch folder kept for the whole run, and the
// three loaders then read that one file in turn.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Scratch scratch;
  fuzz::quietLog();
  const std::filesystem::path file = scratch.path() / "settings.json";
  fuzz::writeFile(file, fuzz::text(data, size));
  engine::AppSettings::load(file);
  engine::KitSettings::load(file);
  engine::NavSettings::load(file);
  return 0;
}
