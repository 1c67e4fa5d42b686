/*
 * Builds each primitive mesh and checks its index count, normals, triangle winding and bounding
 * box against a table of expected extents.
 */
#include "platform/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine::render {
namespace {

struct Shape {
  const char* name;
  PrimitiveType type;
  Vector3 min;
  Vector3 max;
};

class PrimitiveMeshTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshTest, TrianglesFaceOutAndFillTheirBounds) {
  const MeshData mesh = buildPrimitive(GetParam().type);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // The bounds start inside out, so the first vertex replaces both.
  Vector3 low{1e9f, 1e9f, 1e9f};
  Vector3 high{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : mesh.vertices) {
    low = Vector3::Min(low, v.position);
    high = Vector3::Max(high, v.position);
    EXPECT_NEAR(v.normal.magnitude(), 1, 1e-4);
  }
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const MeshVertex& a = mesh.vertices[mesh.indices[i]];
    const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
    const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
    // The cross product gives the side the winding faces, and its dot product with the summed
    // vertex normals must be positive. A reversed triangle gives a negative value and one with no
    // area gives 0, so both fail.
    const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
    EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
  }
  // Compares the box one axis at a time, with 0, 1 and 2 standing for x, y and z.
  for (const float axis : {0.0f, 1.0f, 2.0f}) {
    const auto pick = [axis](Vector3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    EXPECT_NEAR(pick(low), pick(GetParam().min), 1e-4);
    EXPECT_NEAR(pick(high), pick(GetParam().max), 1e-4);
  }
}

// Capsule and cylinder are 2 high but 1 wide. Plane and quad are flat, so their min and max agree
// on one axis.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(
        Shape{"Cube", PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Shape{"Sphere", PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Shape{"Capsule", PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        Shape{"Cylinder", PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        Shape{"Plane", PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}},
        Shape{"Quad", PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace engine::render
