#include "platform/render/font_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// The code points of a UTF-8 string (the data files are UTF-8).
void decode(const std::string& text, std::set<char32_t>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.insert(code);
    i += static_cast<std::size_t>(length);
  }
}

void collectTexts(const nlohmann::json& value, std::set<char32_t>& out) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) {
      if (key == "text" && item.is_string()) {
        decode(item.get<std::string>(), out);
      }
      collectTexts(item, out);
    }
  } else if (value.is_array()) {
    for (const auto& item : value) {
      collectTexts(item, out);
    }
  }
}

// Every character of every text in the game's scenes and prefabs, the splash's star among them,
// is drawn from a font rather than as ImGui's "?".
TEST(FontSetTest, EveryCharacterOfTheGameTextsHasAGlyph) {
  const FontSet fonts("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_TRUE(fonts.usesFile());
  std::set<char32_t> used;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(COMMANDO_SOURCE_DIR) / "data")) {
    if (entry.path().extension() == ".json") {
      std::ifstream stream(entry.path());
      collectTexts(nlohmann::json::parse(stream, nullptr, false), used);
    }
  }
  ASSERT_TRUE(used.count(U'\u2605')) << "the splash's star is among the texts";
  for (const char32_t code : used) {
    if (code >= 0x20) {
      EXPECT_TRUE(fonts.hasGlyph(code)) << "U+" << std::hex << static_cast<unsigned>(code);
    }
  }
}

}  // namespace
}  // namespace engine::render
