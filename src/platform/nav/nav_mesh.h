#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/math/vector.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_settings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Where the time of one build went, in seconds.
struct NavBuildStats {
  double totalSeconds = 0;
  double rasterizeSeconds = 0;
  int polygons = 0;
  int vertices = 0;
  // Tiles with a walkable surface.
  int tiles = 0;
};

enum class NavPathStatus : std::uint8_t { Complete, Partial, Invalid };

struct NavMeshPath {
  std::vector<Vector3> corners;
  NavPathStatus status = NavPathStatus::Invalid;
};

struct NavMeshHit {
  Vector3 position;
  Vector3 normal;
  float distance = 0;
};

// A navigation mesh: Detour tiles built by Recast from static geometry, side by side on a grid of
// tileSize metres and built in parallel, with the queries game code asks of it. Query methods are
// for the main thread.
class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Null, with `error` set, when the geometry gives no walkable polygon or cannot be built.
  static std::unique_ptr<NavMesh> build(const NavGeometry& geometry,
                                        const NavBuildSettings& settings, std::string& error,
                                        NavBuildStats* stats = nullptr);
  // A mesh from the bytes of data(); null, with `error` set, when they are not a mesh.
  static std::unique_ptr<NavMesh> fromData(std::span<const std::uint8_t> data, std::string& error);
  // The same, keeping `bytes` as they are instead of a copy of them.
  static std::unique_ptr<NavMesh> fromBytes(std::vector<std::uint8_t> bytes, std::string& error);

  // The tiles' bytes, as fromData() takes them.
  std::span<const std::uint8_t> data() const;
  int polygonCount() const;

  // How far queries look for the mesh around their end points (horizontally and vertically).
  void setSearchDistance(float distance) { searchDistance_ = distance; }

  // The nearest point of the mesh within `maxDistance` of `point`.
  std::optional<Vector3> samplePosition(Vector3 point, float maxDistance) const;
  // The corners of the shortest path; false (status Invalid) when either end is off the mesh.
  // A destination that cannot be reached gives the path to the nearest reachable point (Partial).
  bool calculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
  // Walks the mesh surface in a straight line from `from` towards `to`; true, with the point where
  // it left the mesh or met its edge in `hit`, when it did not get there.
  bool raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;

  // Detour's nearest polygon to `point` within `distance` along each axis, with the nearest point
  // on it in `nearest` (x, y, z); 0, and `nearest` untouched, when there is none.
  std::uint32_t nearestPolygon(Vector3 point, float distance, float* nearest) const;

  dtNavMesh& detour() const { return *mesh_; }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  NavMesh();
  bool init(std::vector<std::uint8_t> bytes, std::string& error);

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  std::vector<std::uint8_t> bytes_;
  float searchDistance_ = 2.0f;
};

}  // namespace engine
