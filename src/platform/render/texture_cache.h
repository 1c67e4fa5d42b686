#pragma once

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "platform/render/gl.h"

namespace engine::render {

struct Texture {
  GLuint id = 0;
  int width = 0;
  int height = 0;
};

// GL textures of PNG files, one per owning asset (a sprite, a material), made on first use. A
// file that does not load is logged once and reads as no texture (id 0) from then on. Entries
// are found by the owner's address, and remade when that owner is gone and another took its place.
class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // `repeat`: the picture tiles past its edges (materials); else its edges stretch (sprites).
  const Texture& get(const std::shared_ptr<const void>& owner, const std::filesystem::path& file,
                     bool repeat);

 private:
  struct Entry {
    std::weak_ptr<const void> owner;
    Texture texture;
  };

  static Texture load(const std::filesystem::path& file, bool repeat);

  std::unordered_map<const void*, Entry> entries_;
};

}  // namespace engine::render
