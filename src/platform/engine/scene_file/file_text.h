#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The text a file had when something kept was made from it; reading the file again and comparing
// tells whether what was kept still holds.
struct FileText {
  std::filesystem::path path;
  std::string text;
};

}  // namespace engine
