/*
 * Builds a tiled Detour navigation mesh from level triangles with Recast, and answers
 * nearest-point, path and ray queries on it. build() sorts the triangles into a grid of tiles, has
 * worker threads turn each tile into Detour data, and packs the results into one byte buffer. That
 * buffer goes through init(), which also loads bytes given to fromData() or fromBytes(), so built
 * and stored meshes pass the same checks. A mesh is handed out only after init() has succeeded.
 * samplePosition(), calculatePath() and raycast() first snap a point to a polygon with
 * nearestPolygon(). They share query_, whose search nodes are scratch memory, so path searches on
 * one mesh must not overlap.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <thread>
#include <type_traits>
#include <vector>

namespace engine {

// Detour can be configured for 64-bit references; nearestPolygon() would then cut them short, and
// the 22-bit split in build() and init() would no longer fit.
static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "poly refs are kept as 32-bit values");

namespace {

using Clock = std::chrono::steady_clock;

// Search nodes for one findPath() call. A search that runs out returns the best route so far,
// which calculatePath() reports as Partial.
constexpr int kQueryNodes = 2048;
// Bounds the polygons and the corners of a path, and the polygons a ray reports. A longer route
// keeps its first 256 polygons, so it does not end in the goal's polygon and counts as Partial.
constexpr int kMaxPathPolygons = 256;
// Half the width of the box that first looks for the polygon right under a query's end point.
constexpr float kThinSearch = 0.01f;
// Above this many cells the build would take longer than a load may; the geometry or the cell
// size is wrong.
constexpr long long kMaxCells = 4096ll * 4096ll;
// Tiles a mesh may have: the grid of the largest geometry in tiles of the smallest size.
constexpr int kMaxTiles = 1 << 16;

// Detour's nearest polygon to a point is the first one in its search order at the least distance,
// where a point over a polygon within climbing height of it is at distance 0, and so is a point
// on a polygon's edge. This finds the first polygon at distance 0, with the nearest point Detour
// gives for it. Detour's distance is worked out only for the polygons the point is over or on the
// outline of: a polygon's detail edges lie on or inside its outline, so a point clear of the
// outline is at a distance above 0, which a crossing test and the outline's edges tell.
class PolygonUnderPoint final : public dtPolyQuery {
 public:
  // Neither argument is copied, so both must outlive this object.
  PolygonUnderPoint(const dtNavMeshQuery& query, const float* center)
      : query_(query), center_(center) {}

  // Detour hands over candidates in batches. Once found_ is set, later batches do nothing, which
  // keeps the first match in Detour's order.
  void process(const dtMeshTile* tile, dtPoly** polys, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count && found_ == 0; ++i) {
      if (mayBeAtZero(tile, *polys[i])) {
        test(tile, refs[i]);
      }
    }
  }

  dtPolyRef found() const { return found_; }
  const float* nearest() const { return nearest_; }

 private:
  // A cheap filter before the costly test(). It may let through a polygon that turns out to be
  // farther away, but must not drop one at distance 0, or the answer would differ from Detour's.
  bool mayBeAtZero(const dtMeshTile* tile, const dtPoly& poly) const {
    // An off-mesh connection is a segment without an outline to test, so it goes straight to the
    // exact test.
    if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
      return true;
    }
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int count = poly.vertCount;
    for (int i = 0; i < count; ++i) {
      std::copy_n(&tile->verts[poly.verts[i] * 3], 3, &verts[i * 3]);
    }
    // This test looks at x and z only; height is judged in test().
    if (dtPointInPolygon(center_, verts, count)) {
      return true;
    }
    // j trails i by one and starts at the last vertex, so the closing edge is included: four
    // vertices give the edges 3-0, 0-1, 1-2 and 2-3.
    for (int i = 0, j = count - 1; i < count; j = i++) {
      float along = 0;
      if (dtDistancePtSegSqr2D(center_, &verts[j * 3], &verts[i * 3], along) <=
          kEdgeClearance * kEdgeClearance) {
        return true;
      }
    }
    return false;
  }

  // Detour's own distance of the candidate, as its nearest-polygon search works it out.
  void test(const dtMeshTile* tile, dtPolyRef ref) {
    float closest[3];
    bool over = false;
    query_.closestPointOnPoly(ref, center_, closest, &over);
    float diff[3];
    dtVsub(diff, center_, closest);
    float distance = 0;
    if (over) {
      // Over the polygon only the height beyond the climb counts. With a climb of 0.4, a point 0.3
      // above gives -0.1 and so 0, while one 0.9 above gives 0.5, squared to 0.25, and is passed
      // over.
      distance = dtAbs(diff[1]) - tile->header->walkableClimb;
      distance = distance > 0 ? distance * distance : 0;
    } else {
      distance = dtVlenSqr(diff);
    }
    // The exact comparison is meant: any distance above 0 must be left to the full search, where
    // another polygon may be nearer.
    if (distance == 0) {
      found_ = ref;
      dtVcopy(nearest_, closest);
    }
  }

  // Far more than the rounding of a detail vertex placed along an edge.
  static constexpr float kEdgeClearance = 0.01f;

  const dtNavMeshQuery& query_;
  const float* center_;
  dtPolyRef found_ = 0;
  float nearest_[3] = {0, 0, 0};
};

// Keeps the accumulated time of each Recast stage and the first error it reports.
class TimingContext final : public rcContext {
 public:
  // Passing true turns on logging and timers; without it Recast would not call the overrides
  // below.
  TimingContext() : rcContext(true) {}

  double seconds(rcTimerLabel label) const {
    return std::chrono::duration<double>(accumulated_[static_cast<std::size_t>(label)]).count();
  }
  const std::string& error() const { return error_; }

 private:
  void doResetLog() override { error_.clear(); }
  // Later errors are dropped, so the text kept is the one closest to the cause.
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category == RC_LOG_ERROR && error_.empty()) {
      error_.assign(message, static_cast<std::size_t>(std::max(length, 0)));
    }
  }
  void doResetTimers() override { accumulated_.fill({}); }
  void doStartTimer(const rcTimerLabel label) override {
    started_[static_cast<std::size_t>(label)] = Clock::now();
  }
  // Adds to the label's total, so a stage that runs several times is summed. There is one start
  // time per label.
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

// The free function is part of the type, so the deleter holds no state, and every early return in
// buildTile() releases what Recast allocated.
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

// Falls back to the stage's name when Recast logged nothing, as when the first allocation returns
// null: "heightfield failed".
std::string failure(const TimingContext& context, const char* stage) {
  return context.error().empty() ? std::string(stage) + " failed" : context.error();
}

// Turns world units into cells. Height and radius round up and climb rounds down, so rounding
// never favours the agent: with cells 0.5 wide and 0.25 high, a height of 1.8 gives 7.2 and so 8,
// a climb of 0.9 gives 3.6 and so 3, and a radius of 0.6 gives 1.2 and so 2. Both cell sizes must
// be above 0. Bounds and grid size stay zero until build() and buildTile() set them.
rcConfig makeConfig(const NavBuildSettings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast needs at least 3 cells here, however coarse the cell height.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  const float cellArea = s.cellSize * s.cellSize;
  // Region limits are counted in cells: an area of 2 with cells 0.5 wide is 2 / 0.25 = 8 cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinArea / cellArea);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeArea / cellArea);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Sampling finer than the cells adds no detail, so a distance under 0.9 of a cell becomes 0,
  // which turns sampling off. With cells of 0.5 the limit is 0.45.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;
  return cfg;
}

}  // namespace

// The default filter accepts polygons with any flag bit set, which is why buildTile() sets flag 1.
// The mesh and the query come later, from init().
NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {}

// The query refers to the mesh, so it goes first. Freeing the mesh also frees the tile copies that
// init() handed to it.
NavMesh::~NavMesh() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

namespace {

// The Detour tiles of one build, and the bytes that hold them: the mesh parameters, the tile
// count, then each tile's size and data. The cache stores these bytes as they are.
struct TilesHeader {
  // The struct is copied to and from the buffer as raw bytes, so field order and sizes are the
  // stored format. Eight 4-byte values make 32 bytes without padding; a change here makes stored
  // meshes unreadable.
  float origin[3];
  float tileWidth;
  float tileHeight;
  std::int32_t maxTiles;
  std::int32_t maxPolys;
  std::int32_t tileCount;
};

// What one tile's build needs and gives.
struct TileJob {
  int x = 0;
  int z = 0;
  // Three indices per triangle into the shared vertex array, with one entry in areas for each
  // triangle; buildTile() takes the triangle count from areas.
  std::vector<int> triangles;
  std::vector<unsigned char> areas;
  // Allocated by Detour and owned by the job until build() has copied it and calls dtFree(). It
  // stays null for a tile with an error or without a surface.
  unsigned char* data = nullptr;
  int size = 0;
  int polygons = 0;
  int vertices = 0;
  double rasterizeSeconds = 0;
  std::string error;
};

// Builds one tile of `tileCells` cells a side at (x, z) of the grid from the triangles binned to
// it. No data and no error means the tile has no walkable surface.
void buildTile(const float* verts, int vertexCount, const rcConfig& grid, int tileCells,
               const NavBuildSettings& settings, TileJob& job) {
  // Each tile has its own context, since the timers and the error text are not locked between
  // threads.
  TimingContext context;
  context.resetTimers();
  rcConfig cfg = grid;
  cfg.tileSize = tileCells;
  // The margin lets erosion and region building see the neighbours' geometry, so that adjoining
  // tiles agree along their shared edge. It must equal the border build() uses to sort triangles,
  // or the margin would lack some. A radius of 2 gives 5 cells a side, so a 64-cell tile is built
  // 74 wide.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  const float tileWorld = static_cast<float>(tileCells) * cfg.cs;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // Only x and z are set; the y range stays that of the whole grid, so heights are quantised alike
  // in all tiles. With 0.5 cells, 64-cell tiles, a border of 5 and the grid starting at 0, tile 1
  // runs from 32 - 2.5 = 29.5 to 64 + 2.5 = 66.5.
  cfg.bmin[0] = grid.bmin[0] + static_cast<float>(job.x) * tileWorld - border;
  cfg.bmin[2] = grid.bmin[2] + static_cast<float>(job.z) * tileWorld - border;
  cfg.bmax[0] = grid.bmin[0] + static_cast<float>(job.x + 1) * tileWorld + border;
  cfg.bmax[2] = grid.bmin[2] + static_cast<float>(job.z + 1) * tileWorld + border;
  const int triangleCount = static_cast<int>(job.areas.size());
  if (triangleCount == 0) {
    return;
  }

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    job.error = failure(context, "heightfield");
    return;
  }
  // Triangles with the null area are rasterised too: they give no floor but still block the space
  // they fill.
  if (!rcRasterizeTriangles(&context, verts, vertexCount, job.triangles.data(), job.areas.data(),
                            triangleCount, *solid, cfg.walkableClimb)) {
    job.error = failure(context, "rasterisation");
    return;
  }
  job.rasterizeSeconds = context.seconds(RC_TIMER_RASTERIZE_TRIANGLES);
  // The order matters: this filter can make spans walkable, such as kerbs, so it must run before
  // the two that clear spans beside drops and under low ceilings, or it could undo their work.
  rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *solid);

  CompactHeightfield compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                             *solid, *compact)) {
    job.error = failure(context, "compact heightfield");
    return;
  }
  // The compact field holds what the later stages need, so the larger solid one is freed early;
  // several tiles are in memory at once.
  solid.reset();
  // Pulls the walkable area back from walls by the agent's radius, so queries can treat the agent
  // as a point.
  if (!rcErodeWalkableArea(&context, cfg.walkableRadius, *compact)) {
    job.error = failure(context, "erosion");
    return;
  }
  bool partitioned = false;
  switch (settings.partition) {
    case NavPartition::Watershed:
      // Only watershed partitioning reads the distance field, so only this case pays for it.
      partitioned = rcBuildDistanceField(&context, *compact) &&
                    rcBuildRegions(&context, *compact, cfg.borderSize, cfg.minRegionArea,
                                   cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      partitioned = rcBuildRegionsMonotone(&context, *compact, cfg.borderSize, cfg.minRegionArea,
                                           cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      // This call takes no merge size, so regionMergeArea has no effect with layers.
      partitioned = rcBuildLayerRegions(&context, *compact, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!partitioned) {
    job.error = failure(context, "regions");
    return;
  }

  ContourSet contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&context, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    job.error = failure(context, "contours");
    return;
  }
  // Nothing is left after erosion and the minimum region size. That is an empty tile, not a
  // failure.
  if (contours->nconts == 0) {
    return;
  }
  PolyMesh polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&context, *contours, cfg.maxVertsPerPoly, *polys)) {
    job.error = failure(context, "polygon mesh");
    return;
  }
  PolyMeshDetail detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    job.error = failure(context, "detail mesh");
    return;
  }
  // The detail mesh takes its heights from the compact field, so this cannot be freed any earlier.
  compact.reset();
  contours.reset();
  if (polys->npolys == 0) {
    return;
  }
  // Detour's vertex indices are 16 bits wide and it refuses this many. Checking first gives a
  // message that says what to change.
  if (polys->nverts >= 0xffff) {
    job.error = "a tile has " + std::to_string(polys->nverts) +
                " vertices, more than a tile holds; a smaller tile size is needed";
    return;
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
  // These three are in world units, unlike the cell counts in cfg. The climb is stored in the tile
  // header, where PolygonUnderPoint::test() reads it back.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentMaxClimb;
  params.tileX = job.x;
  params.tileY = job.z;
  params.tileLayer = 0;
  // Recast has already taken the border off these bounds; cfg.bmin still includes it and would
  // shift the tile.
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &job.data, &job.size)) {
    job.error = "a tile's polygon mesh does not fit a Detour tile";
    return;
  }
  job.polygons = polys->npolys;
  job.vertices = polys->nverts;
}

// Runs the jobs on up to one thread per core; each job is built whole by one thread, so the
// result does not depend on how many there are.
void runJobs(std::vector<TileJob>& jobs, const float* verts, int vertexCount, const rcConfig& grid,
             int tileCells, const NavBuildSettings& settings) {
  // Workers draw job numbers from this counter. Each number is given out once, so a job is written
  // by one thread alone and needs no lock; everything else they share is only read.
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      buildTile(verts, vertexCount, grid, tileCells, settings, jobs[i]);
    }
  };
  // hardware_concurrency() may return 0, which counts as 1. The calling thread works too, so 3
  // jobs on 8 cores start 2 helpers.
  const std::size_t threads =
      std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), jobs.size());
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < threads; ++i) {
    helpers.emplace_back(work);
  }
  work();
  // The helpers use this function's locals by reference, and destroying an unjoined thread ends
  // the program.
  for (std::thread& helper : helpers) {
    helper.join();
  }
}

// The smallest number of bits that can number count items: 1 gives 0, 5 gives 3 and 64 gives 6.
// For a power of two it is the exact logarithm, which init() relies on. The shift holds for counts
// up to 2^30.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) {
    ++bits;
  }
  return bits;
}

}  // namespace

// Returns null and sets error on failure. The error string must be empty on entry, because the
// steps after runJobs() take a non-empty one as a failure.
std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& geometry,
                                        const NavBuildSettings& settings, std::string& error,
                                        NavBuildStats* stats) {
  const auto started = Clock::now();
  if (geometry.empty()) {
    error = "no walkable geometry";
    return nullptr;
  }
  TimingContext context;
  rcConfig cfg = makeConfig(settings);

  const float* verts = geometry.vertices().data();
  const int vertexCount = static_cast<int>(geometry.vertices().size() / 3);
  const int* tris = geometry.triangles().data();
  const int triangleCount = static_cast<int>(geometry.triangleCount());
  rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
  // Recast needs room above the highest surface for the agent to stand on it.
  cfg.bmax[1] += settings.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits so it cannot overflow. 5000 x 3000 is 15,000,000 cells and
  // passes; 5000 x 4000 is 20,000,000, above the limit of 16,777,216.
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    error = "the geometry spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
            " cells; a larger cell size is needed";
    return nullptr;
  }

  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), RC_NULL_AREA);
  for (std::size_t i = 0; i < areas.size(); ++i) {
    areas[i] = geometry.areas()[i] == NavArea::Walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
  }
  // Walkable triangles steeper than the slope limit become obstacles.
  rcClearUnwalkableTriangles(&context, cfg.walkableSlopeAngle, verts, vertexCount, tris,
                             triangleCount, areas.data());

  // Tiles of about tileSize metres; each takes the triangles over it and its border.
  const int tileCells = std::max(16, static_cast<int>(std::lround(settings.tileSize / cfg.cs)));
  // Rounds up so a partial tile at the far edge is kept: 130 cells in tiles of 64 give 193 / 64 =
  // 3.
  const int tilesX = (cfg.width + tileCells - 1) / tileCells;
  const int tilesZ = (cfg.height + tileCells - 1) / tileCells;
  const float tileWorld = static_cast<float>(tileCells) * cfg.cs;
  // Must stay equal to borderSize in buildTile().
  const float border = static_cast<float>(cfg.walkableRadius + 3) * cfg.cs;
  std::vector<TileJob> jobs(static_cast<std::size_t>(tilesX * tilesZ));
  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      jobs[static_cast<std::size_t>(z * tilesX + x)].x = x;
      jobs[static_cast<std::size_t>(z * tilesX + x)].z = z;
    }
  }
  // The clamp is needed because the border pushes triangles at the rim off the grid: with tiles of
  // 32 from 0, -2.5 falls in tile -1 and becomes 0.
  auto tileOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / tileWorld)), 0, count - 1);
  };
  for (int t = 0; t < triangleCount; ++t) {
    // Starts inside out, from the opposite bounds, so the first vertex replaces both. Index 0 is x
    // and index 1 is z.
    float low[2] = {cfg.bmax[0], cfg.bmax[2]};
    float high[2] = {cfg.bmin[0], cfg.bmin[2]};
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[tris[t * 3 + k] * 3];
      low[0] = std::min(low[0], v[0]);
      low[1] = std::min(low[1], v[2]);
      high[0] = std::max(high[0], v[0]);
      high[1] = std::max(high[1], v[2]);
    }
    // A triangle goes to each tile its widened box touches. With tiles of 32 and a border of 2.5,
    // one from x = 10 to 30 widens to 7.5 and 32.5, so tile 1 gets it too, as its margin starts at
    // 29.5.
    const int x0 = tileOf(low[0] - border, cfg.bmin[0], tilesX);
    const int x1 = tileOf(high[0] + border, cfg.bmin[0], tilesX);
    const int z0 = tileOf(low[1] - border, cfg.bmin[2], tilesZ);
    const int z1 = tileOf(high[1] + border, cfg.bmin[2], tilesZ);
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        TileJob& job = jobs[static_cast<std::size_t>(z * tilesX + x)];
        job.triangles.insert(job.triangles.end(), &tris[t * 3], &tris[t * 3 + 3]);
        job.areas.push_back(areas[static_cast<std::size_t>(t)]);
      }
    }
  }
  runJobs(jobs, verts, vertexCount, cfg, tileCells, settings);

  // More tiles leave fewer polygons for each. A grid of 3 x 5 = 15 tiles takes 4 bits, so maxTiles
  // is 16 and 18 bits remain, or 262,144 polygons a tile.
  const int tileBits = bitsFor(tilesX * tilesZ);
  // 32-bit polygon references: 10 bits of salt at the least, the rest for tiles and polygons.
  const int polyBits = 22 - tileBits;
  TilesHeader header{{cfg.bmin[0], cfg.bmin[1], cfg.bmin[2]},
                     tileWorld,
                     tileWorld,
                     1 << tileBits,
                     1 << polyBits,
                     0};
  std::size_t bytes = sizeof(header);
  int polygons = 0;
  int vertices = 0;
  double rasterize = 0;
  // Walks the tiles in grid order, not in the order threads finished, so the error reported is the
  // same on each run. The buffer's size is summed here so that it is allocated once.
  for (const TileJob& job : jobs) {
    if (error.empty() && !job.error.empty()) {
      error = job.error;
    }
    if (error.empty() && job.polygons > header.maxPolys) {
      error = "a tile has " + std::to_string(job.polygons) + " polygons, more than " +
              std::to_string(header.maxPolys) + "; a smaller tile size is needed";
    }
    if (job.data != nullptr) {
      bytes += sizeof(std::int32_t) + static_cast<std::size_t>(job.size);
      ++header.tileCount;
      polygons += job.polygons;
      vertices += job.vertices;
    }
    // Summed over all threads, so it can exceed totalSeconds, which is elapsed time.
    rasterize += job.rasterizeSeconds;
  }
  if (error.empty() && header.tileCount == 0) {
    error = "no walkable surface";
  }
  std::vector<std::uint8_t> data;
  if (error.empty()) {
    data.resize(bytes);
    std::memcpy(data.data(), &header, sizeof(header));
    std::size_t at = sizeof(header);
    for (const TileJob& job : jobs) {
      if (job.data != nullptr) {
        const std::int32_t size = job.size;
        std::memcpy(data.data() + at, &size, sizeof(size));
        std::memcpy(data.data() + at + sizeof(size), job.data, static_cast<std::size_t>(size));
        at += sizeof(size) + static_cast<std::size_t>(size);
      }
    }
  }
  // Runs before the error return so that a failed build frees its tiles too. Jobs without data
  // hold null, which dtFree() ignores.
  for (TileJob& job : jobs) {
    dtFree(job.data);
  }
  if (!error.empty()) {
    return nullptr;
  }
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  if (!mesh->init(std::move(data), error)) {
    return nullptr;
  }
  if (stats != nullptr) {
    stats->rasterizeSeconds = rasterize;
    stats->totalSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    stats->polygons = polygons;
    stats->vertices = vertices;
    stats->tiles = header.tileCount;
  }
  return mesh;
}

// Copies the caller's bytes, because the mesh keeps them for data(). fromBytes() takes over a
// vector without that copy.
std::unique_ptr<NavMesh> NavMesh::fromData(std::span<const std::uint8_t> data, std::string& error) {
  return fromBytes(std::vector<std::uint8_t>(data.begin(), data.end()), error);
}

std::unique_ptr<NavMesh> NavMesh::fromBytes(std::vector<std::uint8_t> bytes, std::string& error) {
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  if (!mesh->init(std::move(bytes), error)) {
    return nullptr;
  }
  return mesh;
}

// Meant to run once on a new object, since it allocates without freeing earlier pointers. After a
// failure the half-filled object is dropped by its caller, and the destructor frees what was made.
bool NavMesh::init(std::vector<std::uint8_t> bytes, std::string& error) {
  TilesHeader header{};
  if (bytes.size() < sizeof(header)) {
    error = "too short for a navigation mesh";
    return false;
  }
  std::memcpy(&header, bytes.data(), sizeof(header));
  // What build() writes: power-of-two limits sharing 22 bits, no more tiles than the bytes hold.
  // Anything else is refused before Detour sizes its tables by it.
  const bool powers = header.maxTiles > 0 && header.maxTiles <= kMaxTiles &&
                      (header.maxTiles & (header.maxTiles - 1)) == 0 && header.maxPolys > 0 &&
                      (header.maxPolys & (header.maxPolys - 1)) == 0 &&
                      bitsFor(header.maxTiles) + bitsFor(header.maxPolys) == 22;
  // The most tiles the remaining bytes could hold if each were only a size and a header. The
  // length check above keeps the subtraction from wrapping.
  const std::size_t room =
      (bytes.size() - sizeof(header)) / (sizeof(std::int32_t) + sizeof(dtMeshHeader));
  // Written as !(x > 0) so that a NaN tile size is refused as well.
  if (!powers || header.tileCount <= 0 || header.tileCount > header.maxTiles ||
      static_cast<std::size_t>(header.tileCount) > room || !(header.tileWidth > 0) ||
      !(header.tileHeight > 0)) {
    error = "not a navigation mesh of this version";
    return false;
  }
  mesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  if (mesh_ == nullptr || query_ == nullptr) {
    error = "out of memory";
    return false;
  }
  dtNavMeshParams params{};
  rcVcopy(params.orig, header.origin);
  params.tileWidth = header.tileWidth;
  params.tileHeight = header.tileHeight;
  params.maxTiles = header.maxTiles;
  params.maxPolys = header.maxPolys;
  if (dtStatusFailed(mesh_->init(&params))) {
    error = "not a navigation mesh of this version";
    return false;
  }
  std::size_t at = sizeof(header);
  for (int i = 0; i < header.tileCount; ++i) {
    std::int32_t size = 0;
    // at never passes the end of the buffer, so comparing what is left cannot wrap, as at plus a
    // size could.
    if (bytes.size() - at < sizeof(size)) {
      error = "cut short";
      return false;
    }
    std::memcpy(&size, bytes.data() + at, sizeof(size));
    at += sizeof(size);
    dtMeshHeader tile{};
    // The signed comparison comes first and refuses negative sizes, which would become huge in the
    // cast that follows.
    if (size < static_cast<std::int32_t>(sizeof(tile)) ||
        bytes.size() - at < static_cast<std::size_t>(size)) {
      error = "cut short";
      return false;
    }
    // Copied out rather than read in place, as the tile may not be aligned within the buffer.
    std::memcpy(&tile, bytes.data() + at, sizeof(tile));
    if (tile.magic != DT_NAVMESH_MAGIC || tile.version != DT_NAVMESH_VERSION) {
      error = "not a navigation mesh tile of this version";
      return false;
    }
    // Detour keeps and frees its own copy, aligned as it needs.
    auto* copy = static_cast<std::uint8_t*>(dtAlloc(static_cast<std::size_t>(size), DT_ALLOC_PERM));
    if (copy == nullptr) {
      error = "out of memory";
      return false;
    }
    std::memcpy(copy, bytes.data() + at, static_cast<std::size_t>(size));
    // Detour takes ownership only when this succeeds, so on failure the copy must be freed here.
    if (dtStatusFailed(mesh_->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      error = "a tile that does not fit the mesh";
      return false;
    }
    at += static_cast<std::size_t>(size);
  }
  if (at != bytes.size()) {
    error = "longer than its tiles";
    return false;
  }
  if (dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
    error = "out of memory for mesh queries";
    return false;
  }
  // Detour writes polygon links into its own tile copies, so these bytes stay as they were stored
  // and data() can return them for the cache.
  bytes_ = std::move(bytes);
  return true;
}

// The span points into this mesh and must not outlive it.
std::span<const std::uint8_t> NavMesh::data() const {
  return bytes_;
}

int NavMesh::polygonCount() const {
  // The const pointer is needed: dtNavMesh's non-const getTile() is private, and overload
  // resolution would pick it.
  const dtNavMesh* mesh = mesh_;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // Slots without a tile have no header. There can be some because maxTiles is rounded up: 15
    // tiles leave one of 16 empty.
    if (tile != nullptr && tile->header != nullptr) {
      count += tile->header->polyCount;
    }
  }
  return count;
}

// Tries a thin column at the point first, which settles the common case of standing on the mesh,
// then searches the whole box. Returns 0 when nothing is found; nearest is to be read only
// otherwise.
std::uint32_t NavMesh::nearestPolygon(Vector3 point, float distance, float* nearest) const {
  const float center[3] = {point.x, point.y, point.z};
  // Every polygon at distance 0 overlaps a thin box around the point, and those the thin box
  // meets come in the whole box's order: the first of them at distance 0 is the whole box's answer.
  const float thin = std::min(kThinSearch, distance);
  // These are half sizes: a distance of 5 searches a column 0.02 wide and 10 high, so floors above
  // and below are still candidates.
  const float narrow[3] = {thin, distance, thin};
  PolygonUnderPoint under(*query_, center);
  if (dtStatusSucceed(query_->queryPolygons(center, narrow, filter_.get(), &under)) &&
      under.found() != 0) {
    std::copy_n(under.nearest(), 3, nearest);
    return under.found();
  }
  const float extents[3] = {distance, distance, distance};
  dtPolyRef ref = 0;
  if (dtStatusFailed(query_->findNearestPoly(center, extents, filter_.get(), &ref, nearest))) {
    return 0;
  }
  return ref;
}

std::optional<Vector3> NavMesh::samplePosition(Vector3 point, float maxDistance) const {
  // Refuses NaN as well as negative distances.
  if (!(maxDistance >= 0)) {
    return std::nullopt;
  }
  float nearest[3];
  if (nearestPolygon(point, maxDistance, nearest) == 0) {
    return std::nullopt;
  }
  const Vector3 found{nearest[0], nearest[1], nearest[2]};
  // The search covers a box whose corners lie about 1.73 times maxDistance away, and it ignores
  // height within the climb, so the straight distance is checked here.
  if (Vector3::Distance(found, point) > maxDistance) {
    return std::nullopt;
  }
  return found;
}

// Finds a corridor of polygons, then pulls it into straight legs with corners. Returns true for
// Partial paths too; false goes with Invalid and no corners.
bool NavMesh::calculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
  path.corners.clear();
  path.status = NavPathStatus::Invalid;
  float start[3];
  float end[3];
  const dtPolyRef startRef = nearestPolygon(from, searchDistance_, start);
  const dtPolyRef endRef = nearestPolygon(to, searchDistance_, end);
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
  // The route stops short of the goal, so the end moves to the closest point of the last polygon
  // reached.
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
  // Both tests are needed: a route cut at kMaxPathPolygons may carry no partial flag, yet its last
  // polygon is not the goal's.
  path.status = polys[static_cast<std::size_t>(count - 1)] == endRef &&
                        !dtStatusDetail(found, DT_PARTIAL_RESULT)
                    ? NavPathStatus::Complete
                    : NavPathStatus::Partial;
  return true;
}

// Returns true when the ray is blocked and false when it reaches the target. A start off the mesh,
// or a failed query, counts as blocked at once, with distance 0 and no normal.
bool NavMesh::raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
  float start[3];
  const dtPolyRef startRef = nearestPolygon(from, searchDistance_, start);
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
  // Detour reports an unobstructed ray with a huge t, not 1.
  if (t > 1.0f) {
    hit = NavMeshHit{to, Vector3::zero(), Vector3::Distance(origin, to)};
    return false;
  }
  // t is a fraction of the way from the snapped start: from x = 2 to x = 10, a t of 0.25 gives 4.
  Vector3 point = Vector3::LerpUnclamped(origin, to, t);
  if (count > 0) {
    float height = point.y;
    const float p[3] = {point.x, point.y, point.z};
    // The interpolated height lies on the straight line, not on the ground, so it is replaced by
    // the height of the last polygon crossed. If that lookup fails, the line's height stays.
    if (dtStatusSucceed(
            query_->getPolyHeight(polys[static_cast<std::size_t>(count - 1)], p, &height))) {
      point.y = height;
    }
  }
  // The distance is measured after the height change and from the snapped start, so it can differ
  // from t times the ray's length.
  hit =
      NavMeshHit{point, Vector3{normal[0], normal[1], normal[2]}, Vector3::Distance(origin, point)};
  return true;
}

}  // namespace engine
