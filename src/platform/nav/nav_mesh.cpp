#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <type_traits>

namespace engine {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "poly refs are kept as 32-bit values");

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolygons = 256;
// Above this many cells the build would take longer than a load may; the geometry or the cell
// size is wrong.
constexpr long long kMaxCells = 4096ll * 4096ll;

// Keeps the accumulated time of each Recast stage and the first error it reports.
class TimingContext final : public rcContext {
 public:
  TimingContext() : rcContext(true) {}

  double seconds(rcTimerLabel label) const {
    return std::chrono::duration<double>(accumulated_[static_cast<std::size_t>(label)]).count();
  }
  const std::string& error() const { return error_; }

 private:
  void doResetLog() override { error_.clear(); }
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && error_.empty()) {
      error_.assign(message, static_cast<std::size_t>(std::max(length, 0)));
    }
  }
  void doResetTimers() override { accumulated_.fill({}); }
  void doStartTimer(const rcTimerLabel label) override {
    started_[static_cast<std::size_t>(label)] = Clock::now();
  }
  void doStopTimer(const rcTimerLabel label) override {
    const auto i = static_cast<std::size_t>(label);
    accumulated_[i] += Clock::now() - started_[i];
  }
  int doGetAccumulatedTime(const rcTimerLabel label) const override {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(
                                accumulated_[static_cast<std::size_t>(label)])
                                .count());
  }

  std::array<Clock::time_point, RC_MAX_TIMERS> started_{};
  std::array<Clock::duration, RC_MAX_TIMERS> accumulated_{};
  std::string error_;
};

template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield,
                    RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

std::string failure(const TimingContext& context, const char* stage) {
  return context.error().empty() ? std::string(stage) + " failed" : context.error();
}

rcConfig makeConfig(const NavBuildSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  const float cellArea = s.cellSize * s.cellSize;
  cfg.minRegionArea = static_cast<int>(s.regionMinArea / cellArea);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeArea / cellArea);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;
  return cfg;
}

}  // namespace

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

bool NavMesh::init(std::uint8_t* data, int size, std::string& error) {
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (mesh_ == nullptr || query_ == nullptr) {
    dtFree(data);
    error = "out of memory";
    return false;
  }
  if (dtStatusFailed(mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "not a navigation mesh tile";
    return false;
  }
  if (dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
    error = "out of memory for mesh queries";
    return false;
  }
  return true;
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry,
                                        const NavBuildSettings& settings, std::string& error,
                                        NavBuildStats* stats) {
  const auto started = Clock::now();
  if (geometry.empty()) {
    error = "no walkable geometry";
    return nullptr;
  }
  TimingContext context;
  context.resetTimers();
  rcConfig cfg = makeConfig(settings);

  const float* verts = geometry.vertices().data();
  const int vertexCount = static_cast<int>(geometry.vertices().size() / 3);
  const int* tris = geometry.triangles().data();
  const int triangleCount = static_cast<int>(geometry.triangleCount());
  rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
  // Recast needs room above the highest surface for the agent to stand on it.
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    error = "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
            " cells; a larger cell size is needed";
    return nullptr;
  }

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    error = failure(context, "heightfield");
    return nullptr;
  }
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    areas[i] = geometry.areas()[i] == NavArea::Walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
  }
  // Walkable triangles steeper than the slope limit become obstacles.
  rcClearUnwalkableTriangles(&context, cfg.walkableSlopeAngle, verts, vertexCount, tris,
                             triangleCount, areas.data());
  if (!rcRasterizeTriangles(&context, verts, vertexCount, tris, areas.data(), triangleCount, *solid,
                            cfg.walkableClimb)) {
    error = failure(context, "rasterisation");
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

  CompactHeightfield compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                             *solid, *compact)) {
    error = failure(context, "compact heightfield");
    return nullptr;
  }
  solid.reset();
  if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) {
    error = failure(context, "erosion");
    return nullptr;
  }
  bool partitioned = false;
  switch (settings.partition) {
    case NavPartition::Watershed:
      partitioned = rcBuildDistanceField(&context, *compact) &&
                    rcBuildRegions(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      partitioned =
          rcBuildRegionsMonotone(&context, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      partitioned = rcBuildLayerRegions(&context, *compact, 0, cfg.minRegionArea);
      break;
  }
  if (!partitioned) {
    error = failure(context, "regions");
    return nullptr;
  }

  ContourSet contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = failure(context, "contours");
    return nullptr;
  }
  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys)) {
    error = failure(context, "polygon mesh");
    return nullptr;
  }
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    error = failure(context, "detail mesh");
    return nullptr;
  }
  compact.reset();
  contours.reset();
  if (polys->npolys == 0) {
    error = "no walkable surface";
    return nullptr;
  }
  if (polys->nverts >= 0xffff) {
    error = "the mesh has " + std::to_string(polys->nverts) +
            " vertices, more than one tile holds; a larger cell size is needed";
    return nullptr;
  }
  // Detour's default filter passes polygons with a flag set; every built polygon is walkable.
  for (int i = 0; i < polys->npolys; ++i) {
    polys->flags[i] = 1;
  }

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "the polygon mesh does not fit a Detour tile";
    return nullptr;
  }
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  if (!mesh->init(data, dataSize, error)) {
    return nullptr;
  }
  if (stats != nullptr) {
    stats->rasterizeSeconds = context.seconds(RC_TIMER_RASTERIZE_TRIANGLES);
    stats->totalSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    stats->polygons = polys->npolys;
    stats->vertices = polys->nverts;
  }
  return mesh;
}

std::unique_ptr<NavMesh> NavMesh::fromData(std::span<const std::uint8_t> data, std::string& error) {
  if (data.size() < sizeof(dtMeshHeader)) {
    error = "too short for a navigation mesh tile";
    return nullptr;
  }
  dtMeshHeader header;
  std::memcpy(&header, data.data(), sizeof(header));
  if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
    error = "not a navigation mesh tile of this version";
    return nullptr;
  }
  auto* copy = static_cast<std::uint8_t*>(dtAlloc(data.size(), DT_ALLOC_PERM));
  if (copy == nullptr) {
    error = "out of memory";
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  if (!mesh->init(copy, static_cast<int>(data.size()), error)) {
    return nullptr;
  }
  return mesh;
}

std::span<const std::uint8_t> NavMesh::data() const {
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
  if (tile == nullptr || tile->data == nullptr) {
    return {};
  }
  return {tile->data, static_cast<std::size_t>(tile->dataSize)};
}

int NavMesh::polygonCount() const {
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
  return tile != nullptr && tile->header != nullptr ? tile->header->polyCount : 0;
}

std::uint32_t NavMesh::nearestPolygon(Vector3 point, float* nearest) const {
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {searchDistance_, searchDistance_, searchDistance_};
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest))) {
    return 0;
  }
  return ref;
}

std::optional<Vector3> NavMesh::samplePosition(Vector3 point, float maxDistance) const {
  if (!(maxDistance >= 0)) {
    return std::nullopt;
  }
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  float nearest[3];
  if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest)) ||
      ref == 0) {
    return std::nullopt;
  }
  const Vector3 found{nearest[0], nearest[1], nearest[2]};
  if (Vector3::Distance(found, point) > maxDistance) {
    return std::nullopt;
  }
  return found;
}

bool NavMesh::calculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
  path.corners.clear();
  path.status = NavPathStatus::Invalid;
  float start[3];
  float end[3];
  const dtPolyRef startRef = nearestPolygon(from, start);
  const dtPolyRef endRef = nearestPolygon(to, end);
  if (startRef == 0 || endRef == 0) {
    return false;
  }
  // Detour fills what it reports; zeroing 4 KiB of buffers on every query is wasted.
  std::array<dtPolyRef, kMaxPathPolygons> polys;
  int count = 0;
  const dtStatus found = query_->findPath(startRef, endRef, start, end, filter_.get(), polys.data(),
                                          &count, kMaxPathPolygons);
  if (dtStatusFailed(found) || count == 0) {
    return false;
  }
  if (polys[static_cast<std::size_t>(count - 1)] != endRef) {
    query_->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], end, end, nullptr);
  }
  std::array<float, kMaxPathPolygons * 3> points;
  int pointCount = 0;
  if (dtStatusFailed(query_->findStraightPath(start, end, polys.data(), count, points.data(),
                                              nullptr, nullptr, &pointCount, kMaxPathPolygons))) {
    return false;
  }
  for (int i = 0; i < pointCount; ++i) {
    const auto k = static_cast<std::size_t>(i) * 3;
    path.corners.push_back({points[k], points[k + 1], points[k + 2]});
  }
  path.status = polys[static_cast<std::size_t>(count - 1)] == endRef &&
                        !dtStatusDetail(found, DT_PARTIAL_RESULT)
                    ? NavPathStatus::Complete
                    : NavPathStatus::Partial;
  return true;
}

bool NavMesh::raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
  float start[3];
  const dtPolyRef startRef = nearestPolygon(from, start);
  if (startRef == 0) {
    hit = NavMeshHit{from, Vector3::zero(), 0};
    return true;
  }
  const float end[3] = {to.x, to.y, to.z};
  float t = 0;
  float normal[3] = {0, 0, 0};
  std::array<dtPolyRef, kMaxPathPolygons> polys;
  int count = 0;
  if (dtStatusFailed(query_->raycast(startRef, start, end, filter_.get(), &t, normal, polys.data(),
                                     &count, kMaxPathPolygons))) {
    hit = NavMeshHit{from, Vector3::zero(), 0};
    return true;
  }
  const Vector3 origin{start[0], start[1], start[2]};
  if (t > 1.0f) {
    hit = NavMeshHit{to, Vector3::zero(), Vector3::Distance(origin, to)};
    return false;
  }
  Vector3 point = Vector3::LerpUnclamped(origin, to, t);
  if (count > 0) {
    float height = point.y;
    const float p[3] = {point.x, point.y, point.z};
    if (dtStatusSucceed(
            query_->getPolyHeight(polys[static_cast<std::size_t>(count - 1)], p, &height))) {
      point.y = height;
    }
  }
  hit =
      NavMeshHit{point, Vector3{normal[0], normal[1], normal[2]}, Vector3::Distance(origin, point)};
  return true;
}

}  // namespace engine
