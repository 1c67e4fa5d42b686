/*
 * Builds indexed triangle meshes for the basic shapes on the CPU, each centred on the origin. Flat
 * shapes are put together from rectangles, round ones by turning a profile about the Y axis, with
 * discs closing the cylinder. All of them append to one MeshData through the same vertex and
 * triangle helpers, and the triangle helper settles the winding from the normals, so callers need
 * only supply correct normals.
 */
#include "platform/render/primitive_mesh.h"

#include <cmath>
#include <utility>

#include "platform/engine/math/mathf.h"

namespace engine::render {
namespace {

constexpr int kSegments = 32;
constexpr int kRings = 16;

std::uint32_t add(MeshData& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
  mesh.vertices.push_back({position, normal, uv});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Appends the triangle facing the way its vertices' normals point, whichever order it is given in.
void triangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const MeshVertex& va = mesh.vertices[a];
  const MeshVertex& vb = mesh.vertices[b];
  const MeshVertex& vc = mesh.vertices[c];
  const Vector3 face = Vector3::Cross(vb.position - va.position, vc.position - va.position);
  // A triangle without area has no facing side to compare, so it is left out.
  if (face.sqrMagnitude() == 0) {
    return;
  }
  // The sum of the three normals serves as the reference, as only the sign counts; swapping two
  // corners turns the triangle round.
  if (Vector3::Dot(face, va.normal + vb.normal + vc.normal) < 0) {
    std::swap(b, c);
  }
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must follow each other around the edge, since the split runs along the diagonal from
// `a` to `c`.
void quad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  triangle(mesh, a, b, c);
  triangle(mesh, a, c, d);
}

// A flat rectangle around `center` spanned by `u` and `v`, facing `normal`.
void face(MeshData& mesh, Vector3 center, Vector3 u, Vector3 v, Vector3 normal) {
  // `u` and `v` are half extents: a `u` of length 5 gives a side of 10.
  const std::uint32_t a = add(mesh, center - u - v, normal, {0, 0});
  const std::uint32_t b = add(mesh, center + u - v, normal, {1, 0});
  const std::uint32_t c = add(mesh, center + u + v, normal, {1, 1});
  const std::uint32_t d = add(mesh, center - u + v, normal, {0, 1});
  quad(mesh, a, b, c, d);
}

Vector3 around(float angle) {
  return {std::cos(angle), 0, std::sin(angle)};
}

// The field order matters, as revolve unpacks it by position. The normal parts need not have unit
// length, because revolve normalizes them.
struct ProfilePoint {
  float radius, height, outward, up;
};

// A surface of revolution about Y through rings 0 (bottom) to `rings` (top): `profile(ring)`
// gives the ring's radius and height and its normal's outward and up parts.
template <class Profile>
void revolve(MeshData& mesh, int rings, Profile profile) {
  // Indices count from here, so the surface can be added to a mesh that already holds vertices.
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int ring = 0; ring <= rings; ++ring) {
    const float t = static_cast<float>(ring) / static_cast<float>(rings);
    const auto [radius, height, outward, up] = profile(ring);
    // The last column repeats the first one's position with u = 1 instead of 0; sharing the vertex
    // would squeeze the whole texture backwards into the last strip.
    for (int s = 0; s <= kSegments; ++s) {
      const float u = static_cast<float>(s) / kSegments;
      const Vector3 direction = around(u * 2 * Mathf::PI);
      add(mesh, direction * radius + Vector3{0, height, 0},
          (direction * outward + Vector3{0, up, 0}).normalized(), {u, t});
    }
  }
  const std::uint32_t stride = kSegments + 1;
  for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
    for (std::uint32_t s = 0; s < kSegments; ++s) {
      // With 33 vertices a ring, ring 1 and segment 2 give a = 35 and the corners 35, 36, 69 and
      // 68.
      const std::uint32_t a = first + ring * stride + s;
      quad(mesh, a, a + 1, a + 1 + stride, a + stride);
    }
  }
}

// The rim gets vertices of its own, because its normals point along Y while those of the side
// point outward; sharing them would blur the edge's shading. `up` is 1 or -1 and decides which way
// the disc faces.
void cap(MeshData& mesh, float height, float radius, float up) {
  const Vector3 normal{0, up, 0};
  const std::uint32_t center = add(mesh, {0, height, 0}, normal, {0.5f, 0.5f});
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int s = 0; s <= kSegments; ++s) {
    const Vector3 direction = around(static_cast<float>(s) / kSegments * 2 * Mathf::PI);
    add(mesh, direction * radius + Vector3{0, height, 0}, normal,
        {0.5f + direction.x * 0.5f, 0.5f + direction.z * 0.5f});
  }
  for (std::uint32_t s = 0; s < kSegments; ++s) {
    triangle(mesh, center, first + s, first + s + 1);
  }
}

MeshData cube() {
  MeshData mesh;
  const float h = 0.5f;
  face(mesh, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  face(mesh, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
  face(mesh, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  face(mesh, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
  face(mesh, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
  face(mesh, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
  return mesh;
}

MeshData sphere() {
  MeshData mesh;
  revolve(mesh, kRings, [](int ring) {
    // Runs from minus to plus a quarter turn: ring 8 of 16 is the equator, with radius 0.5 and
    // height 0.
    const float polar = (static_cast<float>(ring) / kRings - 0.5f) * Mathf::PI;
    return ProfilePoint{0.5f * std::cos(polar), 0.5f * std::sin(polar), std::cos(polar),
                        std::sin(polar)};
  });
  return mesh;
}

MeshData cylinder() {
  MeshData mesh;
  // The side is straight, so two rings are enough; it reaches from y = -1 to 1.
  revolve(mesh, 1, [](int ring) { return ProfilePoint{0.5f, ring == 0 ? -1.0f : 1.0f, 1, 0}; });
  cap(mesh, 1, 0.5f, 1);
  cap(mesh, -1, 0.5f, -1);
  return mesh;
}

MeshData capsule() {
  MeshData mesh;
  // Half spheres of radius 0.5 around y = -0.5 and y = 0.5; the band between their equators is
  // the straight part.
  constexpr int half = kRings / 2;
  // There are 18 rings: 8 and 9 are both equators, at y = -0.5 and 0.5, and ring 17 is the top
  // pole at y = 1. Restarting `step` at 0 for the upper half is what yields the second equator.
  revolve(mesh, 2 * half + 1, [](int ring) {
    const bool upper = ring > half;
    const int step = upper ? ring - half - 1 : ring;
    const float polar = (static_cast<float>(step) / half - (upper ? 0.0f : 1.0f)) * Mathf::PI / 2;
    return ProfilePoint{0.5f * std::cos(polar), 0.5f * std::sin(polar) + (upper ? 0.5f : -0.5f),
                        std::cos(polar), std::sin(polar)};
  });
  return mesh;
}

}  // namespace

MeshData buildPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Cube:
      return cube();
    case PrimitiveType::Sphere:
      return sphere();
    case PrimitiveType::Capsule:
      return capsule();
    case PrimitiveType::Cylinder:
      return cylinder();
    case PrimitiveType::Plane: {
      MeshData mesh;
      // Ten units square and facing up, while the quad below is one unit square and faces -Z.
      face(mesh, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
      return mesh;
    }
    case PrimitiveType::Quad: {
      MeshData mesh;
      face(mesh, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      return mesh;
    }
  }
  // A value outside the enumerators gives an empty mesh.
  return {};
}

}  // namespace engine::render
