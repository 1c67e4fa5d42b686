#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// A data file as messages name it: the data folder's own name, then the path inside it
// ("data/scenes/1_MainMenu.json"), short and the same on every machine.
std::string dataFileLabel(const std::filesystem::path& dataDir, std::string_view relative);

}  // namespace engine
