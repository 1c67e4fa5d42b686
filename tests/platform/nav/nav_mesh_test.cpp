/*
 * Checks navigation meshes from the triangles that go in to the answers that come out. NavGeometry
 * gathers planes, boxes and meshes as world-space triangles, and NavMesh::build turns them, with
 * the settings, into a mesh, or into null and an error text. The mesh's bytes are then compared,
 * loaded back and queried for points, paths and rays, with Detour's own query as the reference for
 * nearest points. The tests on NavFixture bake a whole scene and read meshOrigin() to tell a built
 * mesh from a kept or cached one. They share the global log, so it is cleared before a bake whose
 * messages are compared or counted afresh.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "nav_test_support.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_cache.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The ground spans -10 to 10 in x and z at height 0. The wall covers x from -6 to 6 and z from
// -0.25 to 0.25, so going from z = -5 to z = 5 at x = 0 means walking round one of its ends. The
// expected lengths and hit points below are worked out from these sizes.
NavGeometry yardGeometry() {
  NavGeometry geometry;
  geometry.addPlane(Matrix4x4::identity(), {}, {20, 20}, 0);
  geometry.addBox(Matrix4x4::TRS({0, 1, 0}, Quaternion::identity(), Vector3::one()), {},
                  {12, 2, 0.5f}, 0);
  geometry.addBox(Matrix4x4::TRS({5, 1, 5}, Quaternion::Euler(0, 30, 0), Vector3::one()), {},
                  {2, 2, 2}, 0);
  return geometry;
}

// Gives the Info lines in log order, so comparing the whole vector also proves that a bake wrote
// no second message of that level.
std::vector<std::string> infoLines() {
  std::vector<std::string> lines;
  for (const LogLine& line : Log::lines()) {
    if (line.level == LogLevel::Info) {
      lines.push_back(line.text);
    }
  }
  return lines;
}

TEST(NavMeshBuild, RepeatedBuildsGiveTheSameMesh) {
  const NavGeometry geometry = yardGeometry();
  std::string error;
  NavBuildStats stats;
  // Statistics are optional: this build fills them, and the repeats below leave the argument out.
  const auto first = NavMesh::build(geometry, NavBuildSettings{}, error, &stats);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_GT(stats.polygons, 4);
  EXPECT_EQ(first->polygonCount(), stats.polygons);
  EXPECT_GT(stats.rasterizeSeconds, 0.0);
  // Rasterizing is one part of the build, so its time can't exceed the total.
  EXPECT_GE(stats.totalSeconds, stats.rasterizeSeconds);
  for (int i = 0; i < 3; ++i) {
    const auto again = NavMesh::build(geometry, NavBuildSettings{}, error);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->polygonCount(), first->polygonCount());
    // Compared byte for byte, not just by polygon count: the same input must give the same stored
    // mesh.
    EXPECT_TRUE(std::ranges::equal(again->data(), first->data()));
  }
}

TEST(NavMeshBuild, EveryPartitionBuildsAMeshThatRoundTripsThroughItsBytes) {
  for (NavPartition partition :
       {NavPartition::Watershed, NavPartition::Monotone, NavPartition::Layers}) {
    NavBuildSettings settings;
    settings.partition = partition;
    std::string error;
    const auto mesh = NavMesh::build(yardGeometry(), settings, error);
    ASSERT_NE(mesh, nullptr) << error;
    const auto copy = NavMesh::fromData(mesh->data(), error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->polygonCount(), mesh->polygonCount());
    // The path is asked of the copy, so the bytes alone must carry all that a query needs.
    NavMeshPath path;
    ASSERT_TRUE(copy->calculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete);
  }
}

// A failed build returns null and puts the reason in the error text. Each case looks for a
// fragment only, so the message around it may change. Having no triangles at all and having
// triangles nobody can stand on are reported differently.
TEST(NavMeshBuild, GeometryThatGivesNoMeshIsReportedNotBuilt) {
  struct Case {
    const char* what;
    NavGeometry geometry;
    NavBuildSettings settings;
    const char* error;
  };
  NavGeometry steep;
  // Tilted by 60 degrees, which is over the slope that the default settings accept.
  steep.addPlane(Matrix4x4::TRS({}, Quaternion::Euler(60, 0, 0), Vector3::one()), {}, {10, 10}, 0);
  NavGeometry huge;
  huge.addPlane(Matrix4x4::identity(), {}, {5000, 5000}, 0);
  NavGeometry upsideDown;
  // A half turn about x leaves the plane level but facing down, so this case fails by the
  // direction of the face and not by its slope.
  upsideDown.addPlane(Matrix4x4::TRS({}, Quaternion::Euler(180, 0, 0), Vector3::one()), {},
                      {10, 10}, 0);
  std::vector<Case> cases;
  cases.push_back({"empty", NavGeometry{}, {}, "no walkable geometry"});
  cases.push_back({"too steep", steep, {}, "no walkable surface"});
  cases.push_back({"facing down", upsideDown, {}, "no walkable surface"});
  cases.push_back({"too many cells", huge, {}, "a larger cell size is needed"});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(NavMesh::build(c.geometry, c.settings, error), nullptr) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // Bytes that are no mesh, and no bytes at all, must both come back as null.
  const std::vector<std::uint8_t> junk(300, 7);
  EXPECT_EQ(NavMesh::fromData(junk, error), nullptr);
  EXPECT_EQ(NavMesh::fromData({}, error), nullptr);
}

TEST(NavGeometryTest, LayersOutsideTheMaskAndEmptyShapesAreDropped) {
  // The mask has only bit 3 set, so shapes on layer 3 are taken and the box on layer 0 is refused.
  NavGeometry geometry(1u << 3);
  EXPECT_FALSE(geometry.addBox(Matrix4x4::identity(), {}, {1, 1, 1}, 0));
  // From here to the box on layer 40 the reasons differ: a size of zero, a negative size, and a
  // layer beyond the 32 bits of the mask, which must be refused and not used as a shift count.
  EXPECT_FALSE(geometry.addBox(Matrix4x4::identity(), {}, {1, 0, 1}, 3));
  EXPECT_FALSE(geometry.addPlane(Matrix4x4::identity(), {}, {-1, 1}, 3));
  EXPECT_FALSE(geometry.addBox(Matrix4x4::identity(), {}, {1, 1, 1}, 40));
  EXPECT_TRUE(geometry.empty());
  EXPECT_TRUE(geometry.addBox(Matrix4x4::identity(), {}, {1, 1, 1}, 3));
  // Six faces of two triangles each.
  EXPECT_EQ(geometry.triangleCount(), 12u);
  const std::vector<Vector3> vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  // The second triple names vertex 9 of three, so it alone is dropped: 12 + 1 = 13 triangles, and
  // the call still returns true.
  const std::vector<int> indices = {0, 1, 2, 0, 1, 9};
  EXPECT_TRUE(geometry.addMesh(Matrix4x4::identity(), vertices, indices, 3));
  EXPECT_EQ(geometry.triangleCount(), 13u);
}

// addMesh with a matrix and addWorldMesh with points already moved by that matrix must give
// identical vertices, indices, areas and hash. Since addWorldMesh never sees the matrix, this also
// means that addMesh keeps the winding as given, even under the mirroring scale.
TEST(NavGeometryTest, AMeshPlacedByItsCallerIsTheMeshPlacedByItsMatrix) {
  const std::vector<Vector3> local = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0.5f, 1}};
  // Two meshes in a row over the same vertices; triples naming a vertex that is not there, even
  // one at the ends of the int range, are skipped, and a last incomplete triple is ignored.
  const std::vector<int> first = {0, 1, 2, 2, 1, 3};
  // Only 0, 2, 3 and 3, 2, 1 survive. The triples with 7, the two int limits and -1 are skipped,
  // and the closing 1, 2 is incomplete. The limits are there because adding the vertex offset
  // before the range check could overflow.
  const std::vector<int> second = {0,
                                   2,
                                   3,
                                   0,
                                   3,
                                   7,
                                   std::numeric_limits<int>::max(),
                                   1,
                                   2,
                                   std::numeric_limits<int>::min(),
                                   0,
                                   1,
                                   -1,
                                   2,
                                   3,
                                   3,
                                   2,
                                   1,
                                   1,
                                   2};
  const struct {
    const char* what;
    Matrix4x4 toWorld;
  } cases[] = {
      {"rotated, scaled, mirrored",
       Matrix4x4::TRS({3, -1, 2}, Quaternion::Euler(10, 35, 0), {2, 1, -1})},
      {"identity", Matrix4x4::identity()},
      // Not a transform's matrix: the point is divided by its w.
      {"projective", Matrix4x4::Perspective(60, 1.5f, 0.3f, 100)},
  };
  for (const auto& c : cases) {
    NavGeometry byMatrix;
    // The box comes first so that the mesh indices need an offset; with an empty geometry a
    // forgotten offset would go unnoticed.
    byMatrix.addBox(Matrix4x4::identity(), {}, {1, 1, 1}, 0);
    EXPECT_TRUE(byMatrix.addMesh(c.toWorld, local, first, 0));
    EXPECT_TRUE(byMatrix.addMesh(c.toWorld, local, second, 0, NavArea::NotWalkable));
    std::vector<Vector3> world;
    for (const Vector3& v : local) {
      world.push_back(c.toWorld.MultiplyPoint(v));
    }
    NavGeometry placed;
    placed.addBox(Matrix4x4::identity(), {}, {1, 1, 1}, 0);
    EXPECT_TRUE(placed.addWorldMesh(world, first, 0));
    EXPECT_TRUE(placed.addWorldMesh(world, second, 0, NavArea::NotWalkable));
    EXPECT_EQ(placed.vertices(), byMatrix.vertices()) << c.what;
    EXPECT_EQ(placed.triangles(), byMatrix.triangles()) << c.what;
    EXPECT_EQ(placed.areas(), byMatrix.areas()) << c.what;
    EXPECT_EQ(placed.hash(), byMatrix.hash()) << c.what;
    EXPECT_EQ(placed.triangleCount(), 12u + 2u + 2u) << c.what;
    // The second mesh starts at vertex 12, after the box's 8 and the first mesh's 4, which are not
    // shared. So 0, 2, 3 becomes 12, 14, 15 and 3, 2, 1 becomes 15, 14, 13.
    const std::vector<int> expected = {12, 14, 15, 15, 14, 13};
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), placed.triangles().end() - 6))
        << c.what;
    // With no usable triangle, or with a layer out of range, the call returns false and the
    // triangles stay at 16, that is 48 indices.
    EXPECT_FALSE(placed.addWorldMesh(world, std::vector<int>{0, 1, 9}, 0));
    EXPECT_FALSE(placed.addWorldMesh(world, std::vector<int>{0, 1}, 0));
    EXPECT_FALSE(placed.addWorldMesh(world, first, 40));
    EXPECT_EQ(placed.triangleCount(), 16u) << c.what;
    EXPECT_EQ(placed.triangles().size(), 48u) << c.what;
  }
}

// A scale with one negative factor turns the winding round, so addBox has to make up for it. Each
// triangle's normal, from the cross product of two edges, must point away from the box centre at
// (3, 1, 0).
TEST(NavGeometryTest, BoxFacesPointOutwardEvenUnderAMirroringTransform) {
  for (const Vector3 scale : {Vector3{1, 1, 1}, Vector3{-1, 1, 1}, Vector3{1, -2, 1}}) {
    NavGeometry geometry;
    geometry.addBox(Matrix4x4::TRS({3, 1, 0}, Quaternion::Euler(0, 20, 0), scale), {}, {2, 2, 2},
                    0);
    const auto& v = geometry.vertices();
    const auto& t = geometry.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // Vertices are a flat list of floats, three to a point, so vertex k starts at 3 * k.
      auto at = [&](int k) {
        const auto j = static_cast<std::size_t>(k) * 3;
        return Vector3{v[j], v[j + 1], v[j + 2]};
      };
      const Vector3 a = at(t[i]);
      const Vector3 normal = Vector3::Cross(at(t[i + 1]) - a, at(t[i + 2]) - a);
      const Vector3 centroid = (a + at(t[i + 1]) + at(t[i + 2])) / 3.0f;
      EXPECT_GT(Vector3::Dot(normal, centroid - Vector3{3, 1, 0}), 0) << scale.x << scale.y;
    }
  }
}

TEST(NavMeshQueries, SamplePathAndRaycast) {
  std::string error;
  const auto mesh = NavMesh::build(yardGeometry(), NavBuildSettings{}, error);
  ASSERT_NE(mesh, nullptr);
  const auto near = mesh->samplePosition({3, 0.7f, -3}, 1.0f);
  ASSERT_TRUE(near.has_value());
  EXPECT_NEAR(near->y, 0, 0.15f);
  EXPECT_NEAR(near->x, 3, 1e-3f);
  // The ground ends at x = 10, so nothing lies within 2 of x = 30. A negative distance also finds
  // nothing, even over the mesh.
  EXPECT_FALSE(mesh->samplePosition({30, 0, 0}, 2.0f).has_value());
  EXPECT_FALSE(mesh->samplePosition({0, 0, 0}, -1.0f).has_value());
  // The point inside the wall is nearest to the wall's side, which the radius keeps away.
  const auto beside = mesh->samplePosition({0, 0, 0}, 2.0f);
  ASSERT_TRUE(beside.has_value());
  EXPECT_GE(std::abs(beside->z), 0.25f + 0.4f);

  NavMeshPath path;
  ASSERT_TRUE(mesh->calculatePath({0, 0, -5}, {0, 0, 5}, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Start, at least one turn at the wall's end, and goal.
  ASSERT_GE(path.corners.size(), 3u);
  float length = 0;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
  }
  // Each half of the way round is at least about hypot(6, 5) = 7.81 long, 15.62 together; the 0.5
  // is slack. A path through the wall would be only 10 long.
  EXPECT_GT(length, 2 * std::hypot(6.0f, 5.0f) - 0.5f);
  // The same path object still holds Complete from the call above, so a failure must overwrite the
  // status.
  EXPECT_FALSE(mesh->calculatePath({0, 0, -5}, {0, 0, 40}, path));
  EXPECT_EQ(path.status, NavPathStatus::Invalid);

  NavMeshHit hit;
  // True means the ray was blocked. It stops short of the wall's face at z = -0.25, and the normal
  // points back towards the start. The ray at x = -8 passes the wall's end at x = -6 and returns
  // false.
  EXPECT_TRUE(mesh->raycast({0, 0, -5}, {0, 0, 5}, hit));
  EXPECT_NEAR(hit.position.z, -0.25f - 0.5f, 0.3f);
  EXPECT_LT(hit.normal.z, -0.9f);
  EXPECT_FALSE(mesh->raycast({-8, 0, -5}, {-8, 0, 5}, hit));
}

// Queries look for the polygon right under their point first. Wherever the point is (on the
// ground, on a step, on a platform, above either, inside a wall, on the corners where polygons
// meet, as a walked path's corners are), the answer must be Detour's own over the whole box.
TEST(NavMeshQueries, NearestPointsAreDetoursOverTheWholeSearchBox) {
  NavGeometry geometry = yardGeometry();
  geometry.addBox(Matrix4x4::TRS({-5, 0.5f, 5}, Quaternion::identity(), Vector3::one()), {},
                  {4, 1, 4}, 0);
  geometry.addBox(Matrix4x4::TRS({-5, 0.15f, -5}, Quaternion::Euler(0, 20, 0), Vector3::one()), {},
                  {3, 0.3f, 3}, 0);
  // Small tiles, so that searches cross tile borders; a thin agent, so that the platform's top
  // comes close to the ground beside it, and a point high over the ground is nearer to the top.
  NavBuildSettings settings;
  settings.tileSize = 8;
  settings.agentRadius = 0.1f;
  std::string error;
  const auto mesh = NavMesh::build(geometry, settings, error);
  ASSERT_NE(mesh, nullptr) << error;
  dtNavMeshQuery reference;
  ASSERT_TRUE(dtStatusSucceed(reference.init(&mesh->detour(), 2048)));
  std::vector<Vector3> points;
  // The grid goes half a unit past the ground's edge, so points with no mesh under them are
  // covered too. The step of 0.5 is exact in a float, so 10.5 itself is reached.
  for (float x = -10.5f; x <= 10.5f; x += 0.5f) {
    for (float z = -10.5f; z <= 10.5f; z += 0.5f) {
      for (float y : {-0.3f, 0.0f, 0.25f, 0.6f, 1.0f, 1.4f, 1.9f, 2.5f}) {
        points.push_back({x, y, z});
      }
    }
  }
  // Where polygons meet: their corners and the middles of their edges.
  const dtNavMesh& detour = mesh->detour();
  for (int t = 0; t < detour.getMaxTiles(); ++t) {
    const dtMeshTile* tile = detour.getTile(t);
    // Unused tile slots have a null header, so it is tested before polyCount is read.
    for (int p = 0; tile->header != nullptr && p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* a = &tile->verts[poly.verts[v] * 3];
        // The modulo joins the last corner to the first, so the closing edge gets its middle point
        // as well.
        const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
        points.push_back({a[0], a[1], a[2]});
        points.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
      }
    }
  }
  NavMeshPath path;
  for (const auto& [from, to] : {std::pair<Vector3, Vector3>{{0, 0, -5}, {0, 0, 5}},
                                 {{-9, 0, -9}, {-5, 1, 5}},
                                 {{8, 0, 8}, {-5, 0.3f, -5}}}) {
    ASSERT_TRUE(mesh->calculatePath(from, to, path));
    points.insert(points.end(), path.corners.begin(), path.corners.end());
  }

  int mismatches = 0;
  std::ostringstream first;
  for (const Vector3& point : points) {
    for (float distance : {0.5f, 2.0f}) {
      const float center[3] = {point.x, point.y, point.z};
      // Detour takes half sizes, so a distance of 0.5 searches a box one unit wide.
      const float extents[3] = {distance, distance, distance};
      dtPolyRef expected = 0;
      // Detour leaves the point unwritten when the box holds no polygon, so both results start
      // from the same zeros.
      float expectedPoint[3] = {0, 0, 0};
      reference.findNearestPoly(center, extents, &mesh->filter(), &expected, expectedPoint);
      float found[3] = {0, 0, 0};
      const dtPolyRef ref = mesh->nearestPolygon(point, distance, found);
      // Polygon and point must match exactly, without a tolerance. The count goes up only on a
      // mismatch, and just the first one is described, to keep a failure readable among thousands
      // of points.
      if ((ref != expected || !std::equal(found, found + 3, expectedPoint)) && mismatches++ == 0) {
        first << "at (" << point.x << ", " << point.y << ", " << point.z << ") within " << distance;
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "first " << first.str();
}

using NavCacheTest = NavFixture;

TEST_F(NavCacheTest, UnchangedGeometryKeepsTheMeshAndAFreshStartFindsItInTheCache) {
  start();
  ground();
  wall();
  bake();
  ASSERT_EQ(nav_->meshOrigin(), NavMeshOrigin::Built);
  const int polygons = nav_->mesh()->polygonCount();
  // A copy, because the mesh goes away with the navigation system that is reset below.
  const std::vector<std::uint8_t> bytes(nav_->mesh()->data().begin(), nav_->mesh()->data().end());
  EXPECT_EQ(infoLines(), std::vector<std::string>{"Navigation mesh of scene \"Yard\" built: " +
                                                  std::to_string(polygons) + " polygons"});
  Log::clear();
  bake();
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Kept);
  EXPECT_EQ(infoLines(),
            std::vector<std::string>{"Navigation mesh of scene \"Yard\" kept from the last load: " +
                                     std::to_string(polygons) + " polygons"});

  // A new navigation system, as at the next launch, has only the cache.
  nav_.reset();
  // The old system is reset before this call; by assignment alone it would still be alive while
  // the new one is installed.
  nav_ = installNavigation(*engine_, settings_);
  Log::clear();
  bake();
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Cache);
  EXPECT_TRUE(std::ranges::equal(nav_->mesh()->data(), bytes));
  EXPECT_EQ(infoLines(),
            std::vector<std::string>{"Navigation mesh of scene \"Yard\" loaded from the cache: " +
                                     std::to_string(polygons) + " polygons"});

  // Any change to the geometry or the settings is a new key, and the mesh is not kept over it.
  scene().findByPath("/Wall")->transform().setPosition({0, 1, 1});
  bake();
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Built);
  EXPECT_FALSE(std::ranges::equal(nav_->mesh()->data(), bytes));
  scene().findByPath("/Wall")->transform().setPosition({0, 1, 0});
  bake();
  // The kept mesh is now the one with the moved wall, so the first mesh has to come from its file,
  // which the second build left in place.
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Cache);
  EXPECT_TRUE(std::ranges::equal(nav_->mesh()->data(), bytes));
  NavBuildSettings other;
  other.agentRadius = 0.3f;
  NavGeometry geometry;
  geometry.addPlane(Matrix4x4::identity(), {}, {20, 20}, 0);
  EXPECT_NE(NavMeshCache::key(geometry, other), NavMeshCache::key(geometry, NavBuildSettings{}));
  // One file for the wall at z = 0 and one for z = 1. Loading a mesh and working out a key add
  // none.
  EXPECT_EQ(std::distance(fs::directory_iterator(settings_.cacheDir), fs::directory_iterator{}), 2);

  // A scene without geometry drops the mesh; the next one with the same geometry reads it again.
  scene().findByPath("/Wall")->setActive(false);
  scene().findByPath("/Ground")->setActive(false);
  bake();
  EXPECT_EQ(nav_->mesh(), nullptr);
  scene().findByPath("/Wall")->setActive(true);
  scene().findByPath("/Ground")->setActive(true);
  bake();
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Cache);
}

TEST_F(NavCacheTest, ADamagedCacheFileIsReportedAndBuiltAgain) {
  start();
  ground();
  bake();
  const int polygons = nav_->mesh()->polygonCount();
  ASSERT_EQ(std::distance(fs::directory_iterator(settings_.cacheDir), fs::directory_iterator{}), 1);
  const fs::path file = fs::directory_iterator(settings_.cacheDir)->path();
  // Both sizes are read before the first pass, while the file is whole. The first pass keeps the
  // length and changes one byte; the second cuts the file to 10 bytes, which removes the changed
  // byte too, so it tests a short file.
  for (const std::uintmax_t size : {fs::file_size(file), std::uintmax_t{10}}) {
    {
      // Opened for reading as well as writing, since writing alone would empty the file. The inner
      // block closes the stream, so the byte is on disk before the file is resized and read.
      std::fstream bytes(file, std::ios::binary | std::ios::in | std::ios::out);
      bytes.seekp(40);
      bytes.put('\x5a');
    }
    fs::resize_file(file, size);
    Log::clear();
    // Without this the geometry would match the mesh in memory, and the damaged file would never
    // be read.
    nav_->forgetKeptMesh();
    bake();
    EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Built);
    EXPECT_EQ(nav_->mesh()->polygonCount(), polygons);
    EXPECT_EQ(warnings(), 1u);
    EXPECT_TRUE(logged("is damaged; building the mesh again"));
  }
  // The rebuilt file is whole again.
  Log::clear();
  nav_->forgetKeptMesh();
  bake();
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Cache);
}

TEST_F(NavCacheTest, AnUnwritableCacheFolderStillGivesAMesh) {
  // The cache path names an ordinary file, so no folder can be made there and nothing stored under
  // it. It is put in place before start(). The bake must still give a mesh, with a single warning.
  settings_.cacheDir = root_ / "file";
  std::ofstream(settings_.cacheDir) << "in the way";
  start();
  ground();
  bake();
  EXPECT_EQ(nav_->meshOrigin(), NavMeshOrigin::Built);
  EXPECT_NE(nav_->mesh(), nullptr);
  EXPECT_EQ(warnings(), 1u);
}

}  // namespace
}  // namespace engine
