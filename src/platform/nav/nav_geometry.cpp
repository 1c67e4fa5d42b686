#include "platform/nav/nav_geometry.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/nav/nav_hash.h"

namespace engine {
namespace {

// The vertices of a unit box around the origin and its twelve triangles, two per face.
constexpr std::array<Vector3, 8> kBoxCorners = {{{-0.5f, -0.5f, -0.5f},
                                                 {0.5f, -0.5f, -0.5f},
                                                 {0.5f, 0.5f, -0.5f},
                                                 {-0.5f, 0.5f, -0.5f},
                                                 {-0.5f, -0.5f, 0.5f},
                                                 {0.5f, -0.5f, 0.5f},
                                                 {0.5f, 0.5f, 0.5f},
                                                 {-0.5f, 0.5f, 0.5f}}};
constexpr std::array<int, 36> kBoxTriangles = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6,
                                               0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7,
                                               0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};

// Places points by a matrix to the same bits as its MultiplyPoint. For a transform's matrix (last
// row 0 0 0 1) w comes out as exactly 1 and the divide changes nothing, so the rows that count are
// summed here, inline and in the same order.
class PointPlacer {
 public:
  explicit PointPlacer(const Matrix4x4& m)
      : m_(m),
        affine_(m.at(3, 0) == 0.0f && m.at(3, 1) == 0.0f && m.at(3, 2) == 0.0f &&
                m.at(3, 3) == 1.0f) {}

  Vector3 operator()(Vector3 v) const {
    if (!affine_) {
      return m_.MultiplyPoint(v);
    }
    return {m_.at(0, 0) * v.x + m_.at(0, 1) * v.y + m_.at(0, 2) * v.z + m_.at(0, 3),
            m_.at(1, 0) * v.x + m_.at(1, 1) * v.y + m_.at(1, 2) * v.z + m_.at(1, 3),
            m_.at(2, 0) * v.x + m_.at(2, 1) * v.y + m_.at(2, 2) * v.z + m_.at(2, 3)};
  }

 private:
  const Matrix4x4& m_;
  bool affine_;
};

// Room for `extra` more, growing at least twofold so that many small meshes stay linear.
template <class T>
void makeRoom(std::vector<T>& values, std::size_t extra) {
  const std::size_t needed = values.size() + extra;
  if (needed > values.capacity()) {
    values.reserve(std::max(needed, values.capacity() * 2));
  }
}

}  // namespace

int NavGeometry::addVertex(Vector3 v) {
  const int index = static_cast<int>(vertices_.size() / 3);
  vertices_.push_back(v.x);
  vertices_.push_back(v.y);
  vertices_.push_back(v.z);
  return index;
}

bool NavGeometry::addBox(const Matrix4x4& localToWorld, Vector3 center, Vector3 size, int layer,
                         NavArea area) {
  if (!acceptsLayer(layer) || !(size.x > 0 && size.y > 0 && size.z > 0)) {
    return false;
  }
  const PointPlacer place(localToWorld);
  const Vector3 worldCenter = place(center);
  std::array<Vector3, 8> corner{};
  const int base = static_cast<int>(vertices_.size() / 3);
  makeRoom(vertices_, corner.size() * 3);
  makeRoom(triangles_, kBoxTriangles.size());
  makeRoom(areas_, kBoxTriangles.size() / 3);
  for (std::size_t i = 0; i < kBoxCorners.size(); ++i) {
    corner[i] = place(center + Vector3::Scale(kBoxCorners[i], size));
    addVertex(corner[i]);
  }
  // Winding is fixed per triangle in world space so that a mirrored transform still gives faces
  // that point out of the box.
  for (std::size_t t = 0; t < kBoxTriangles.size(); t += 3) {
    auto a = static_cast<std::size_t>(kBoxTriangles[t]);
    auto b = static_cast<std::size_t>(kBoxTriangles[t + 1]);
    const auto c = static_cast<std::size_t>(kBoxTriangles[t + 2]);
    const Vector3 normal = Vector3::Cross(corner[b] - corner[a], corner[c] - corner[a]);
    const Vector3 outward = (corner[a] + corner[b] + corner[c]) / 3.0f - worldCenter;
    if (Vector3::Dot(normal, outward) < 0) {
      std::swap(a, b);
    }
    triangles_.push_back(base + static_cast<int>(a));
    triangles_.push_back(base + static_cast<int>(b));
    triangles_.push_back(base + static_cast<int>(c));
    areas_.push_back(area);
  }
  return true;
}

bool NavGeometry::addPlane(const Matrix4x4& localToWorld, Vector3 center, Vector2 size, int layer,
                           NavArea area) {
  if (!acceptsLayer(layer) || !(size.x > 0 && size.y > 0)) {
    return false;
  }
  const float hx = size.x * 0.5f;
  const float hz = size.y * 0.5f;
  const int a = addVertex(localToWorld.MultiplyPoint(center + Vector3{-hx, 0, -hz}));
  int b = addVertex(localToWorld.MultiplyPoint(center + Vector3{-hx, 0, hz}));
  const int c = addVertex(localToWorld.MultiplyPoint(center + Vector3{hx, 0, hz}));
  int d = addVertex(localToWorld.MultiplyPoint(center + Vector3{hx, 0, -hz}));
  // Local +y is the walkable side; a mirrored transform flips the winding back to it.
  const Vector3 up = localToWorld.MultiplyVector(Vector3::up());
  const Vector3 e0 = localToWorld.MultiplyVector({0, 0, 1});
  const Vector3 e1 = localToWorld.MultiplyVector({1, 0, 0});
  if (Vector3::Dot(Vector3::Cross(e0, e1), up) < 0) {
    std::swap(b, d);
  }
  triangles_.insert(triangles_.end(), {a, b, c, a, c, d});
  areas_.push_back(area);
  areas_.push_back(area);
  return true;
}

bool NavGeometry::addMesh(const Matrix4x4& localToWorld, std::span<const Vector3> vertices,
                          std::span<const int> indices, int layer, NavArea area) {
  if (!acceptsLayer(layer)) {
    return false;
  }
  int base = 0;
  float* out = appendVertices(vertices.size(), base);
  const PointPlacer place(localToWorld);
  for (const Vector3& v : vertices) {
    const Vector3 w = place(v);
    out[0] = w.x;
    out[1] = w.y;
    out[2] = w.z;
    out += 3;
  }
  return appendTriangles(base, static_cast<int>(vertices.size()), indices, area);
}

bool NavGeometry::addWorldMesh(std::span<const Vector3> vertices, std::span<const int> indices,
                               int layer, NavArea area) {
  if (!acceptsLayer(layer)) {
    return false;
  }
  int base = 0;
  float* out = appendVertices(vertices.size(), base);
  for (const Vector3& v : vertices) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out += 3;
  }
  return appendTriangles(base, static_cast<int>(vertices.size()), indices, area);
}

float* NavGeometry::appendVertices(std::size_t vertexCount, int& base) {
  base = static_cast<int>(vertices_.size() / 3);
  // A terrain brings tens of thousands of vertices: room for them all at once.
  makeRoom(vertices_, vertexCount * 3);
  vertices_.resize(vertices_.size() + vertexCount * 3);
  return vertices_.data() + static_cast<std::size_t>(base) * 3;
}

bool NavGeometry::appendTriangles(int base, int vertexCount, std::span<const int> indices,
                                  NavArea area) {
  const std::size_t first = areas_.size();
  const std::size_t whole = indices.size() / 3 * 3;
  makeRoom(triangles_, whole);
  makeRoom(areas_, whole / 3);
  triangles_.resize(first * 3 + whole);
  int* triangle = triangles_.data() + first * 3;
  // A terrain's tens of thousands of triples all name vertices that are there: one branch-free
  // pass copies them and finds that out, where the triple by triple check would hold the copy
  // back. Only a mesh with a bad index takes the second pass, which writes over the first.
  int low = std::numeric_limits<int>::max();
  int high = std::numeric_limits<int>::min();
  for (std::size_t i = 0; i < whole; ++i) {
    const int index = indices[i];
    low = std::min(low, index);
    high = std::max(high, index);
    // Unsigned, so that a wild index wraps instead of overflowing; it is written over below.
    triangle[i] = static_cast<int>(static_cast<unsigned>(base) + static_cast<unsigned>(index));
  }
  if (low >= 0 && high < vertexCount) {
    areas_.resize(first + whole / 3, area);
    return whole > 0;
  }
  std::size_t added = 0;
  for (std::size_t t = 0; t < whole; t += 3) {
    const int a = indices[t];
    const int b = indices[t + 1];
    const int c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
      continue;
    }
    triangle[0] = base + a;
    triangle[1] = base + b;
    triangle[2] = base + c;
    triangle += 3;
    ++added;
  }
  triangles_.resize((first + added) * 3);
  areas_.resize(first + added, area);
  return added > 0;
}

std::uint64_t NavGeometry::hash() const {
  NavHasher hasher;
  hasher.span(std::span<const float>(vertices_));
  hasher.span(std::span<const int>(triangles_));
  hasher.span(std::span<const NavArea>(areas_));
  return hasher.result();
}

}  // namespace engine
