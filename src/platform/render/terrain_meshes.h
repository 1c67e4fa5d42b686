#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>

#include "platform/render/gl.h"

namespace engine::terrain {
class Terrain;
}

namespace engine::render {

// The GPU copies of the terrains' grids: positions, normals and uv in one buffer, vertex colours
// (attribute 3) in another. A copy is made when a terrain is first drawn and again when its grid
// is rebuilt; copies of terrains no longer drawn are dropped.
class TerrainMeshes {
 public:
  struct Mesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint colors = 0;
    GLuint indices = 0;
    GLsizei count = 0;
    std::uint64_t serial = 0;
  };

  TerrainMeshes() = default;
  ~TerrainMeshes();
  TerrainMeshes(const TerrainMeshes&) = delete;
  TerrainMeshes& operator=(const TerrainMeshes&) = delete;

  // Needs a current GL context.
  const Mesh& get(terrain::Terrain& terrain);
  // Drops the copies of terrains that are not in `drawn`.
  void keepOnly(std::span<terrain::Terrain* const> drawn);

 private:
  static void release(Mesh& mesh);

  std::unordered_map<const terrain::Terrain*, Mesh> meshes_;
};

}  // namespace engine::render
