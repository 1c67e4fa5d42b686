// The scene and prefab reader on an arbitrary file, with the shipped prefabs and every component
// class of the game known. The first byte chooses whether the rest is read as a scene or as a
// prefab.
#include <memory>

#include "app/engine_modules.h"
#include "app/game_modules.h"
#include "fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_file/scene_file_reader.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
  Setup() {
    fuzz::quietLog();
    app::registerEngineModules(engine);
    app::registerGameModules(engine);
    fs::create_directories(scratch.path() / "scenes");
    fs::create_directories(scratch.path() / "prefabs");
    for (const auto& entry : fs::directory_iterator(fs::path(COMMANDO_DATA_DIR) / "prefabs")) {
      fs::create_symlink(entry.path(), scratch.path() / "prefabs" / entry.path().filename());
    }
  }
  fuzz::Scratch scratch;
  engine::Engine engine;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  fuzz::quietLog();
  if (size == 0) {
    return 0;
  }
  const bool asPrefab = (data[0] & 1) != 0;
  const std::string_view contents = fuzz::text(data + 1, size - 1);
  engine::SceneFileReader reader(setup.scratch.path());
  if (asPrefab) {
    fuzz::writeFile(setup.scratch.path() / "prefabs" / "Fuzzed.json", contents);
    reader.readPrefab("Fuzzed");
  } else {
    fuzz::writeFile(setup.scratch.path() / "scenes" / "fuzzed.json", contents);
    reader.readScene("fuzzed.json", "fuzzed");
  }
  return 0;
}
