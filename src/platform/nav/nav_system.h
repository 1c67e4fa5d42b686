#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_settings.h"

class dtCrowd;
class dtNavMeshQuery;

namespace engine {

class NavMeshAgent;
class Scene;

// Adds the static geometry of a scene to the navigation mesh being built (for example from the
// scene's static colliders). Called once per build, on the main thread.
using NavGeometryProvider = std::function<void(const Scene&, NavGeometry&)>;

// How the current mesh came to be: built, read from the cache, or the last scene's kept because
// its geometry is the same.
enum class NavMeshOrigin : std::uint8_t { None, Built, Cache, Kept };

// Owns the navigation mesh of the active scene and the crowd that moves the agents on it. When a
// scene goes live it builds the mesh from the scene's static geometry (NavMeshSource components
// and the geometry providers), or loads it from the cache when the same geometry was built before
// (keeping the mesh it has when that is the one), and places every enabled agent on it. In the
// animation stage it plans the requested paths within a per-frame budget, steps the crowd and
// writes the agents' transforms.
class NavSystem final : public FrameSystem {
 public:
  NavSystem(Engine& engine, NavSettings settings);
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  // The installed system; null when there is none.
  static NavSystem* current();

  const NavSettings& settings() const { return settings_; }

  void addGeometryProvider(NavGeometryProvider provider);
  // Builds (or loads) the mesh of the active scene now and places the enabled agents on it again;
  // for scenes built in code, whose geometry appears after they went live.
  void rebuild();
  // The next rebuild reads the cache or builds even for the geometry of the mesh it has (for tools
  // and benchmarks that time those).
  void forgetKeptMesh() { meshKey_.reset(); }

  // Null when the active scene has no walkable geometry.
  const NavMesh* mesh() const { return mesh_.get(); }
  NavMeshOrigin meshOrigin() const { return origin_; }
  std::filesystem::path cacheFolder() const;

  // The frame step: placement, path planning, the crowd, the transforms.
  void step(float deltaSeconds);
  void runStage(FrameStage stage) override;

  // Agents on the mesh, and the crowd itself (for tools and benchmarks).
  int activeAgentCount() const { return crowdCount_; }
  dtCrowd* crowd() const { return crowd_.get(); }

 private:
  friend class NavMeshAgent;
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };

  // Agent hooks.
  void attach(NavMeshAgent& agent);
  void detach(NavMeshAgent& agent);
  bool place(NavMeshAgent& agent, Vector3 position);
  void unplace(NavMeshAgent& agent);
  // Moves an agent in the crowd to the mesh near `position`, keeping its slot; false, changing
  // nothing, when the mesh is not near.
  bool relocate(NavMeshAgent& agent, Vector3 position);
  bool requestDestination(NavMeshAgent& agent, Vector3 target);
  void clearPath(NavMeshAgent& agent);
  void applyParameters(NavMeshAgent& agent);
  bool meshIsCurrent() const;
  bool replanning(const NavMeshAgent& agent) const;

  // The mesh of the collected geometry from the cache, or built and stored there.
  void loadOrBuild(std::uint64_t key);
  void resetCrowd();
  void enqueue(NavMeshAgent& agent, bool front);
  void removeFromQueue(int crowdIndex);
  void planPaths();
  void finishPath(NavMeshAgent& agent);
  void syncAgent(NavMeshAgent& agent, float deltaSeconds);
  void writeTransform(NavMeshAgent& agent, float deltaSeconds);

  Engine& engine_;
  NavSettings settings_;
  std::shared_ptr<NavSystem*> link_;
  std::vector<NavGeometryProvider> providers_;
  // The last scene's geometry, kept for its room: a mission's is a megabyte, gathered on every
  // load.
  NavGeometry geometry_;
  std::unique_ptr<NavMesh> mesh_;
  // The cache key of the geometry mesh_ was made from.
  std::optional<std::uint64_t> meshKey_;
  NavMeshOrigin origin_ = NavMeshOrigin::None;
  const Scene* builtFor_ = nullptr;
  bool built_ = false;
  bool noMeshLogged_ = false;
  bool crowdFullLogged_ = false;
  std::string sceneName_;

  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> planner_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshAgent*> slots_;
  int crowdCount_ = 0;
  // Crowd indices waiting for a path, in request order; a ring of one entry per slot.
  std::vector<int> queue_;
  std::size_t queueHead_ = 0;
  std::size_t queueSize_ = 0;
  int planning_ = -1;
  std::vector<std::uint32_t> pathBuffer_;
};

// Creates the navigation system for `engine` with the settings of the data folder's
// settings/nav.json (or the defaults when no paths are configured). Keep it for as long as the
// engine runs.
std::unique_ptr<NavSystem> installNavigation(Engine& engine);
std::unique_ptr<NavSystem> installNavigation(Engine& engine, NavSettings settings);

}  // namespace engine
