/*
 * Uploads terrain grids to GPU buffers and hands out the copy that matches a grid's current state.
 * Copies are found by the terrain's address and stamped with its serial: a matching serial returns
 * at once, while a changed one frees the old buffers and uploads again. The mesh struct frees
 * nothing itself, so an entry has to be released, with the GL context current, before it leaves
 * the map.
 */
#include "platform/render/terrain_meshes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/render/mesh_vertex_layout.h"
#include "platform/render/primitive_mesh.h"
#include "platform/terrain/terrain.h"

namespace engine::render {
TerrainMeshes::~TerrainMeshes() {
  for (auto& entry : meshes_) {
    release(entry.second);
  }
}

void TerrainMeshes::release(Mesh& mesh) {
  if (mesh.vao != 0) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.colors);
    glDeleteBuffers(1, &mesh.indices);
  }
  mesh = Mesh{};
}

const TerrainMeshes::Mesh& TerrainMeshes::get(terrain::Terrain& terrain) {
  const terrain::TerrainGrid& grid = terrain.grid();
  Mesh& mesh = meshes_[&terrain];
  if (mesh.vao != 0 && mesh.serial == terrain.serial()) {
    return mesh;
  }
  release(mesh);
  std::vector<MeshVertex> vertices;
  vertices.reserve(grid.positions().size());
  const Vector2 size = grid.size();
  for (std::size_t i = 0; i < grid.positions().size(); ++i) {
    const Vector3 p = grid.positions()[i];
    // The uv treats the grid as centred on its origin: with a width of 100, x = -50 gives u = 0
    // and x = 25 gives u = 0.75.
    vertices.push_back({p, grid.normals()[i], {p.x / size.x + 0.5f, p.z / size.y + 0.5f}});
  }
  const std::vector<std::uint32_t> indices(grid.indices().begin(), grid.indices().end());

  glGenVertexArrays(1, &mesh.vao);
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  // Attribute pointers remember the array buffer bound at the time of the call, so this has to run
  // before the colour buffer is bound.
  bindMeshVertexAttributes();
  glGenBuffers(1, &mesh.colors);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.colors);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.colors().size() * sizeof(Color)),
               grid.colors().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
  glGenBuffers(1, &mesh.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // The vertex array also records the index buffer binding, so it is unbound first, while that
  // buffer is still in place.
  glBindVertexArray(0);
  mesh.count = static_cast<GLsizei>(indices.size());
  mesh.serial = terrain.serial();
  return mesh;
}

void TerrainMeshes::keepOnly(std::span<terrain::Terrain* const> drawn) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (std::find(drawn.begin(), drawn.end(), it->first) == drawn.end()) {
      release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::render
