/*
 * Loads picture files into mipmapped GL textures and keeps them per owner. A lookup returns the
 * stored texture while the owner it was made for is alive, and otherwise deletes it and loads the
 * file. The file and the repeat setting therefore count only when a load happens.
 */
#include "platform/render/texture_cache.h"

#include <stb_image.h>

#include <string>

#include "platform/engine/log.h"

namespace engine::render {

TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.texture.id != 0) {
      glDeleteTextures(1, &entry.texture.id);
    }
  }
}

const Texture& TextureCache::get(const std::shared_ptr<const void>& owner,
                                 const std::filesystem::path& file, bool repeat) {
  auto [it, made] = entries_.try_emplace(owner.get());
  Entry& entry = it->second;
  // The address alone cannot prove a match, since a new asset may be allocated where a dead one
  // was; the weak pointer tells them apart without keeping the asset alive. A failed load is
  // stored too, so it is not tried again for that owner.
  if (!made && !entry.owner.expired()) {
    return entry.texture;
  }
  if (entry.texture.id != 0) {
    glDeleteTextures(1, &entry.texture.id);
  }
  entry.owner = owner;
  entry.texture = load(file, repeat);
  return entry.texture;
}

Texture TextureCache::load(const std::filesystem::path& file, bool repeat) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, which is what the RGBA
  // upload relies on.
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (pixels == nullptr) {
    Log::error("texture " + file.string() + " cannot be read: " + stbi_failure_reason());
    return {};
  }
  Texture texture{0, width, height};
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go in as the file lists them, so t = 0 is the picture's top row, the way ImGui samples
  // it; the mesh shader turns v around.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // GL has copied the pixels by the time the upload call returns, so they can be freed before the
  // mipmaps are built.
  stbi_image_free(pixels);
  glGenerateMipmap(GL_TEXTURE_2D);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace engine::render
