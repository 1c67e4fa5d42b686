#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/engine/math/vector.h"

namespace engine {

// How a surface is painted: a colour (alpha included), optionally times a picture. Materials
// are shared: every renderer and effect holding one sees its changes, so a scene animates a fade
// by changing one material's colour.
class Material : public std::enable_shared_from_this<Material> {
 public:
  explicit Material(std::string name = "", Color color = Color::white());

  const std::string& name() const { return name_; }
  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  // A PNG file; empty for none.
  const std::filesystem::path& texture() const { return texture_; }
  void setTexture(std::filesystem::path file) { texture_ = std::move(file); }
  // How many times the picture repeats across the surface.
  Vector2 textureScale() const { return textureScale_; }
  void setTextureScale(Vector2 scale) { textureScale_ = scale; }

  // Makes this material the one that immediate-mode drawing uses from now on (engine::GL).
  // There is one pass; any other number is refused.
  bool SetPass(int pass) const;

  // data/materials/<name>.json from `dataDir`, shared by name; null with `error` set when the file
  // is missing or malformed. Its fields: "color" ("#RRGGBB[AA]" or [r, g, b(, a)]), "texture"
  // (a file under data/textures) and "textureScale" ([x, y]).
  static std::shared_ptr<Material> load(std::string_view name, const std::filesystem::path& dataDir,
                                        std::string& error);
  // The same fields given in place, for a material of its own; null with `error` set.
  static std::shared_ptr<Material> fromJson(const nlohmann::json& fields, std::string name,
                                            const std::filesystem::path& dataDir,
                                            std::string& error);
  // Forgets the shared materials; those already handed out stay valid.
  static void clear();

 private:
  std::string name_;
  Color color_;
  std::filesystem::path texture_;
  Vector2 textureScale_{1, 1};
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
