#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/engine/ui/sprite.h"

namespace engine {

// The process-wide sprite cache. Each name is read from its file once; a name that cannot be
// loaded is logged once and reads empty from then on.
class Sprites {
 public:
  // Loads `<folder>/<name>.json` on first use; empty for an unknown or malformed sprite.
  static SpriteRef get(std::string_view name);
  // The scene loader's way in: like get(), but a sprite not loaded yet is read from `folder`, and
  // a failure is returned in `error` instead of being logged. Names are shared by all folders:
  // the first load of a name decides.
  static SpriteRef load(std::string_view name, const std::filesystem::path& folder,
                        std::string& error);
  // Defines a sprite in code, replacing any sprite of that name.
  static SpriteRef add(Sprite sprite);
  // Where sprite files are read from. Until one is set, the `sprites` folder of the data folder
  // that the app configured (Paths::current()).
  static void setFolder(std::filesystem::path folder);
  // Forgets every loaded sprite and the chosen folder; references already handed out stay valid.
  static void clear();
};

}  // namespace engine
