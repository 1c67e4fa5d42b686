/*
 * Keeps the navigation mesh of the active scene and moves the attached agents over it with a
 * Detour crowd. rebuild() gathers the geometry, keeps, loads or builds the mesh, then makes a new
 * crowd and places the enabled agents in it. Each frame step() takes in changed parameters and
 * moved objects, spends a search budget on queued destinations, updates the crowd and copies the
 * result back to the agents. New destinations are planned here with planner_, one search at a
 * time, and handed to the crowd as finished corridors. An agent's crowdIndex_ is also its index in
 * slots_ and its entry in queue_ and planning_, so these have to change together.
 */
#include "platform/nav/nav_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "platform/engine/component_cast.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_cache.h"
#include "platform/nav/nav_mesh_source.h"

namespace engine {
namespace {

// Longest corridor the crowd keeps; a longer path is followed in parts.
constexpr int kMaxPath = 255;
// The crowd slows down in proportion to the distance left, so it only comes close to the end.
constexpr float kArriveDistance = 0.05f;
// A transform further than this from where the agent put it was moved by game code.
constexpr float kMovedDistance = 1e-3f;
// Snapped destinations closer together than this count as the same one.
constexpr float kSameDestination = 1e-3f;

// For log lines. A text too long for the buffer is cut off by snprintf rather than written past
// its end.
std::string describe(Vector3 p) {
  char text[96];
  std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                static_cast<double>(p.y), static_cast<double>(p.z));
  return text;
}

std::string metres(float distance) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f m", static_cast<double>(distance));
  return text;
}

std::string inQuotes(const std::string& text) {
  return "\"" + text + "\"";
}

Vector3 toVector(const float* v) {
  return {v[0], v[1], v[2]};
}

// Leaves out the height, so only the distance over the ground counts.
float horizontalDistance(Vector3 a, Vector3 b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

// Walks the object and its children depth first. An inactive object ends the walk for its whole
// subtree. The result of addTo() is not needed: a source that is empty or on an excluded layer
// simply adds nothing.
void collectSources(const GameObject& object, NavGeometry& geometry) {
  if (!object.activeInHierarchy()) {
    return;
  }
  for (const auto& component : object.components()) {
    const auto* source = exactCast<NavMeshSource>(*component);
    if (source != nullptr && source->isActiveAndEnabled()) {
      source->addTo(geometry);
    }
  }
  for (const auto& child : object.children()) {
    collectSources(*child, geometry);
  }
}

// With a stopping distance of 0 this gives 0.05 m, since the crowd's slowing approach may never
// reach the exact point; with 2 m it gives 2 m.
float arriveDistance(const NavMeshAgent& agent) {
  return std::max(agent.stoppingDistance(), kArriveDistance);
}

// Builds the full parameter set from the agent's settings, for a new agent as well as for an
// update. The caller still has to set userData.
dtCrowdAgentParams crowdParams(const NavMeshAgent& agent, int avoidanceQuality) {
  dtCrowdAgentParams p{};
  p.radius = agent.radius();
  p.height = agent.height();
  p.maxAcceleration = agent.acceleration();
  p.maxSpeed = agent.isStopped() ? 0.0f : agent.speed();
  // Both ranges grow with the agent: a radius of 0.5 m looks 6 m around for neighbours and walls
  // and shortens its path up to 15 m ahead.
  p.collisionQueryRange = agent.radius() * 12.0f;
  p.pathOptimizationRange = agent.radius() * 30.0f;
  p.separationWeight = 2.0f;
  // A stopped agent's wanted velocity is nought whatever the steering makes of it: avoidance,
  // separation and the corridor's shortcuts would only cost time (most of a crowd in a fire fight
  // stands and shoots). Collisions still push it aside.
  p.updateFlags = p.maxSpeed > 0.0f
                      ? DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                            DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
                      : 0;
  p.obstacleAvoidanceType = static_cast<unsigned char>(avoidanceQuality);
  p.queryFilterType = 0;
  return p;
}

}  // namespace

// Detour objects come from its own allocation functions and have to go back through the matching
// free functions, not through delete.
void NavSystem::CrowdDeleter::operator()(dtCrowd* crowd) const {
  dtFreeCrowd(crowd);
}
void NavSystem::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

// Registers the system for the animation stage, for scene loads and as a service. The system is
// registered by address, so it must stay where it is until its destructor runs.
NavSystem::NavSystem(Engine& engine, NavSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      link_(std::make_shared<NavSystem*>(this)),
      geometry_(settings_.build.walkableLayers),
      pathBuffer_(static_cast<std::size_t>(kMaxPath)) {
  engine_.addSystem(FrameStage::Animation, SystemOrder::NavigationAgents, *this);
  // The listener holds a shared pointer to link_ rather than `this`. It can outlive the system,
  // and the destructor clears the pointer inside, after which a scene load does nothing here.
  engine_.scenes().addLoadedListener([link = link_](Scene&) {
    if (*link != nullptr) {
      (*link)->rebuild();
    }
  });
  engine_.services().provide(this);
}

// Clears the link first, so that the scene listener no longer reaches this object, and then lets
// go of the agents. They may live longer than the system, and a null system_ turns their later
// calls and their own destructors into no-ops.
NavSystem::~NavSystem() {
  *link_ = nullptr;
  for (NavMeshAgent* agent : agents_) {
    agent->system_ = nullptr;
    agent->crowdIndex_ = -1;
    agent->listIndex_ = -1;
    agent->moving_ = false;
    agent->wantsPath_ = false;
    agent->queued_ = false;
  }
  // The engine may be gone already, or another one may be current; only the engine this system
  // registered with is asked to drop it.
  if (Engine::exists() && &Engine::current() == &engine_) {
    engine_.removeSystem(*this);
    engine_.services().withdraw(this);
  }
}

NavSystem* NavSystem::current() {
  return currentService<NavSystem>();
}

// A provider takes part from the next rebuild() on, in the order of adding; adding one does not
// change the present mesh.
void NavSystem::addGeometryProvider(NavGeometryProvider provider) {
  if (provider) {
    providers_.push_back(std::move(provider));
  }
}

// Tries the configured folder, then the user cache folder, then the system's temporary directory.
// The error code form does not throw when there is no temporary directory; the current folder then
// serves.
std::filesystem::path NavSystem::cacheFolder() const {
  if (!settings_.cacheDir.empty()) {
    return settings_.cacheDir;
  }
  if (const Paths* paths = Paths::current()) {
    return paths->cacheDir() / "navmesh";
  }
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  return (ec ? std::filesystem::path(".") : temp) / "commando-navmesh";
}

// Tells whether rebuild() ran for the scene that is active now. It is also true when that build
// gave no mesh, so code that needs the mesh or the crowd tests for them as well.
bool NavSystem::meshIsCurrent() const {
  return built_ && builtFor_ == &engine_.scenes().activeScene();
}

// Tears down in order of dependence: agents leave the crowd while it still exists, then the crowd
// and the planner go, as both point into the mesh, and only then may the mesh be replaced. Paths
// are dropped, and agents start again without a destination.
void NavSystem::rebuild() {
  const Scene& scene = engine_.scenes().activeScene();
  for (NavMeshAgent* agent : agents_) {
    unplace(*agent);
  }
  crowd_.reset();
  planner_.reset();
  // Held until the new geometry's key is known: a restart or the next level in the same place
  // has the same mesh, and keeping it spares reading the cache file and linking its tiles again.
  std::unique_ptr<NavMesh> last = std::move(mesh_);
  const std::optional<std::uint64_t> lastKey = meshKey_;
  meshKey_.reset();
  origin_ = NavMeshOrigin::None;
  builtFor_ = &scene;
  built_ = true;
  sceneName_ = scene.name();
  noMeshLogged_ = false;
  crowdFullLogged_ = false;

  geometry_.clear();
  NavGeometry& geometry = geometry_;
  for (const auto& root : scene.roots()) {
    collectSources(*root, geometry);
  }
  for (const NavGeometryProvider& provider : providers_) {
    provider(scene, geometry);
  }
  if (!geometry.empty()) {
    const std::uint64_t key = NavMeshCache::key(geometry, settings_.build);
    // The key covers geometry and build settings, so an equal key means that the old mesh still
    // fits. An empty lastKey equals no key.
    if (last && lastKey == key) {
      mesh_ = std::move(last);
      meshKey_ = key;
      origin_ = NavMeshOrigin::Kept;
      Log::info("Navigation mesh of scene " + inQuotes(sceneName_) +
                " kept from the last load: " + std::to_string(mesh_->polygonCount()) + " polygons");
    } else {
      // Frees the old mesh first, so that it does not take up memory beside the new one during the
      // build.
      last.reset();
      loadOrBuild(key);
    }
  }
  if (mesh_) {
    mesh_->setSearchDistance(settings_.crowd.placementDistance);
    resetCrowd();
  }
  for (NavMeshAgent* agent : agents_) {
    if (agent->isActiveAndEnabled()) {
      // The object's position includes the base offset, while the mesh is searched from the
      // agent's foot point, so the offset comes off first.
      place(*agent, agent->transform().position() - Vector3{0, agent->baseOffset(), 0});
    }
  }
}

// Leaves mesh_ null when neither the cache nor the build gives one. meshKey_ is set only together
// with a mesh, so a failed build is tried again on the next load.
void NavSystem::loadOrBuild(std::uint64_t key) {
  const NavMeshCache cache(cacheFolder());
  mesh_ = cache.load(key);
  if (mesh_) {
    meshKey_ = key;
    origin_ = NavMeshOrigin::Cache;
    Log::info("Navigation mesh of scene " + inQuotes(sceneName_) +
              " loaded from the cache: " + std::to_string(mesh_->polygonCount()) + " polygons");
    return;
  }
  std::string error;
  mesh_ = NavMesh::build(geometry_, settings_.build, error);
  if (mesh_) {
    meshKey_ = key;
    origin_ = NavMeshOrigin::Built;
    Log::info("Navigation mesh of scene " + inQuotes(sceneName_) +
              " built: " + std::to_string(mesh_->polygonCount()) + " polygons");
    // A failed store is no reason to stop: the mesh is in use already, and only the next start has
    // to build again.
    cache.store(key, *mesh_);
  } else {
    Log::warning("Navigation mesh of scene " + inQuotes(sceneName_) + " was not built (" + error +
                 "); agents stay off the mesh");
    // The reason has just been logged, so place() need not add its own line for the first agent.
    noMeshLogged_ = true;
  }
}

// Makes a crowd and a planner for the current mesh and empties the tables that go with them.
// Agents must be out of the old crowd by now, since their indices would mean nothing in the new
// one.
void NavSystem::resetCrowd() {
  const NavCrowdSettings& s = settings_.crowd;
  crowd_.reset(dtAllocCrowd());
  planner_.reset(dtAllocNavMeshQuery());
  if (!crowd_ || !planner_ || !crowd_->init(s.maxAgents, s.maxAgentRadius, &mesh_->detour()) ||
      dtStatusFailed(planner_->init(&mesh_->detour(), s.pathSearchNodes))) {
    Log::error("Navigation crowd of " + std::to_string(s.maxAgents) +
               " agents could not be made; agents stay off the mesh");
    // Both go even if only one failed: the rest of the code tests crowd_ alone and then relies on
    // planner_ too.
    crowd_.reset();
    planner_.reset();
    noMeshLogged_ = true;
    return;
  }
  // Velocity sampling from cheapest to best, one set per quality level.
  static constexpr unsigned char kDivisions[] = {5, 5, 7, 7};
  static constexpr unsigned char kRings[] = {2, 2, 2, 3};
  static constexpr unsigned char kDepth[] = {1, 2, 3, 3};
  // Starts from Detour's own defaults, so the fields not set in the loop keep their values.
  dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
  // Set i serves quality level i, which crowdParams() passes on as the avoidance type. Level 1,
  // for example, samples 5 divisions in 2 rings, refined over 2 passes.
  for (int i = 0; i < 4; ++i) {
    params.velBias = 0.5f;
    params.adaptiveDivs = kDivisions[i];
    params.adaptiveRings = kRings[i];
    params.adaptiveDepth = kDepth[i];
    crowd_->setObstacleAvoidanceParams(i, &params);
  }
  const auto slots = static_cast<std::size_t>(s.maxAgents);
  slots_.assign(slots, nullptr);
  // The queue is a ring with one place per crowd slot. An agent has at most one entry in it at a
  // time (queued_), so it cannot overflow.
  queue_.assign(slots, -1);
  queueHead_ = 0;
  queueSize_ = 0;
  planning_ = -1;
  crowdCount_ = 0;
}

// The agent joins the list even when there is no current mesh, so that the next rebuild() can
// place it.
void NavSystem::attach(NavMeshAgent& agent) {
  agent.system_ = this;
  agent.listIndex_ = static_cast<int>(agents_.size());
  agents_.push_back(&agent);
  if (meshIsCurrent()) {
    place(agent, agent.transform().position() - Vector3{0, agent.baseOffset(), 0});
  }
}

// Takes the agent out of the crowd and fills its gap in the list with the last agent, which costs
// the same for a list of any length but changes the order. With A, B, C and A leaving, C moves to
// index 0 and learns its new listIndex_.
void NavSystem::detach(NavMeshAgent& agent) {
  unplace(agent);
  const int index = agent.listIndex_;
  if (index >= 0 && static_cast<std::size_t>(index) < agents_.size() &&
      agents_[static_cast<std::size_t>(index)] == &agent) {
    NavMeshAgent* last = agents_.back();
    agents_[static_cast<std::size_t>(index)] = last;
    last->listIndex_ = index;
    agents_.pop_back();
  }
  // Has to follow the swap: when the agent is itself the last one, the swap has just written its
  // old index back.
  agent.listIndex_ = -1;
  agent.system_ = nullptr;
}

// Puts an agent that is not in the crowd onto the nearest point of the mesh, with no path and no
// velocity. Calling it for an agent that is still in the crowd would take a second slot, so
// callers check crowdIndex_ or call unplace() first. Each kind of failure is logged once, not on
// each attempt.
bool NavSystem::place(NavMeshAgent& agent, Vector3 position) {
  if (!mesh_ || !crowd_) {
    if (!noMeshLogged_) {
      Log::warning("Scene " + inQuotes(sceneName_) +
                   " has no walkable geometry; its agents stay off the navigation mesh");
      noMeshLogged_ = true;
    }
    return false;
  }
  const float distance = settings_.crowd.placementDistance;
  float nearest[3];
  const dtPolyRef ref = mesh_->nearestPolygon(position, distance, nearest);
  if (ref == 0) {
    if (!agent.offMeshLogged_) {
      Log::warning("NavMeshAgent " + inQuotes(agent.gameObject().path()) +
                   " is not on the navigation mesh: nothing within " + metres(distance) + " of " +
                   describe(position));
      agent.offMeshLogged_ = true;
    }
    return false;
  }
  dtCrowdAgentParams params = crowdParams(agent, settings_.crowd.avoidanceQuality);
  params.userData = &agent;
  const int index = crowd_->addAgent(nearest, &params);
  // The crowd returns a negative index when its slots are used up.
  if (index < 0) {
    if (!crowdFullLogged_) {
      Log::warning("Navigation crowd is full (" + std::to_string(settings_.crowd.maxAgents) +
                   " agents): NavMeshAgent " + inQuotes(agent.gameObject().path()) +
                   " stays off the mesh; raise crowd.maxAgents in settings/nav.json");
      crowdFullLogged_ = true;
    }
    return false;
  }
  slots_[static_cast<std::size_t>(index)] = &agent;
  ++crowdCount_;
  agent.crowdIndex_ = index;
  agent.paramsDirty_ = false;
  // Being placed arms the warning again for the next time the agent is off the mesh.
  agent.offMeshLogged_ = false;
  agent.position_ = toVector(nearest);
  agent.velocity_ = Vector3::zero();
  agent.moving_ = false;
  agent.wantsPath_ = false;
  agent.finalApproach_ = false;
  agent.remaining_ = 0;
  agent.targetRef_ = 0;
  agent.destination_ = agent.position_;
  // A time of 0 sets the position without turning the object.
  writeTransform(agent, 0);
  return true;
}

// Closes up the ring in place and keeps the order of the others. The write position never passes
// the read position, so nothing is overwritten unread. With 8 places, head 6 and entries at 6, 7
// and 0, removing the one at 7 moves the entry at 0 to 7 and leaves a size of 2.
void NavSystem::removeFromQueue(int crowdIndex) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < queueSize_; ++i) {
    const int entry = queue_[(queueHead_ + i) % queue_.size()];
    if (entry != crowdIndex) {
      queue_[(queueHead_ + kept) % queue_.size()] = entry;
      ++kept;
    }
  }
  queueSize_ = kept;
}

// Takes the agent out of the crowd and forgets its path; an agent that is not in the crowd just
// has its path state cleared.
void NavSystem::unplace(NavMeshAgent& agent) {
  const int index = agent.crowdIndex_;
  if (index >= 0 && crowd_) {
    crowd_->removeAgent(index);
    slots_[static_cast<std::size_t>(index)] = nullptr;
    --crowdCount_;
    // The crowd may give this slot to another agent, so no queue entry or running search may go on
    // naming it.
    if (agent.queued_) {
      removeFromQueue(index);
    }
    if (planning_ == index) {
      planning_ = -1;
    }
  }
  agent.crowdIndex_ = -1;
  agent.moving_ = false;
  agent.wantsPath_ = false;
  agent.queued_ = false;
  agent.finalApproach_ = false;
  agent.velocity_ = Vector3::zero();
  agent.remaining_ = 0;
  agent.targetRef_ = 0;
}

// Moves an agent within the crowd. It needs a mesh and a valid crowdIndex_, and when no polygon is
// near it returns false with the agent unchanged.
bool NavSystem::relocate(NavMeshAgent& agent, Vector3 position) {
  const float distance = settings_.crowd.placementDistance;
  float nearest[3];
  const dtPolyRef ref = mesh_->nearestPolygon(position, distance, nearest);
  if (ref == 0) {
    return false;
  }
  // Noted before the fields below are cleared. An agent that was still waiting for its path counts
  // too.
  const bool resume = agent.moving_ || agent.wantsPath_;
  const Vector3 destination = agent.destination_;
  const int index = agent.crowdIndex_;
  crowd_->resetMoveTarget(index);
  // What addAgent sets up for a new agent, without giving up its slot.
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  // The corridor has to start in the polygon under the new position. The cached walls, neighbours
  // and corners belong to the old place and are emptied with it.
  ag->corridor.reset(ref, nearest);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->vel, 0, 0, 0);
  dtVcopy(ag->npos, nearest);
  ag->desiredSpeed = 0;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  agent.position_ = toVector(nearest);
  agent.velocity_ = Vector3::zero();
  agent.moving_ = false;
  agent.wantsPath_ = false;
  agent.finalApproach_ = false;
  // With no target polygon, requestDestination() cannot take the old destination for one already
  // under way and plans it afresh from here.
  agent.targetRef_ = 0;
  agent.remaining_ = 0;
  writeTransform(agent, 0);
  if (resume) {
    requestDestination(agent, destination);
  }
  return true;
}

// Marks the agent as waiting and queues it unless it already has a place, which it then keeps.
// Going in front steps the head back around the ring: with 8 places and head 0 it becomes (0 + 8 -
// 1) % 8 = 7.
void NavSystem::enqueue(NavMeshAgent& agent, bool front) {
  agent.wantsPath_ = true;
  if (agent.queued_) {
    return;
  }
  if (front) {
    queueHead_ = (queueHead_ + queue_.size() - 1) % queue_.size();
    queue_[queueHead_] = agent.crowdIndex_;
  } else {
    queue_[(queueHead_ + queueSize_) % queue_.size()] = agent.crowdIndex_;
  }
  ++queueSize_;
  agent.queued_ = true;
}

// Snaps the target to the mesh and picks the cheapest way to serve it: nothing for a repeated
// destination, no path for one already reached, a shifted corridor end within the last polygon,
// and otherwise a search in planPaths().
bool NavSystem::requestDestination(NavMeshAgent& agent, Vector3 target) {
  if (agent.crowdIndex_ < 0) {
    if (!agent.offMeshLogged_ && !noMeshLogged_) {
      Log::warning("NavMeshAgent " + inQuotes(agent.gameObject().path()) +
                   " is not on the navigation mesh; its destination " + describe(target) +
                   " is ignored");
      agent.offMeshLogged_ = true;
    }
    return false;
  }
  const float distance = settings_.crowd.placementDistance;
  float nearest[3];
  const dtPolyRef ref = mesh_->nearestPolygon(target, distance, nearest);
  if (ref == 0) {
    // Code that asks for the same unreachable point each frame gets one line; another point, or a
    // success in between, allows a new one.
    if (!agent.hasFailedDestination_ || !(agent.failedDestination_ == target)) {
      Log::warning("NavMeshAgent " + inQuotes(agent.gameObject().path()) + ": destination " +
                   describe(target) + " is not on the navigation mesh");
      agent.failedDestination_ = target;
      agent.hasFailedDestination_ = true;
    }
    clearPath(agent);
    return false;
  }
  agent.hasFailedDestination_ = false;
  const Vector3 snapped = toVector(nearest);
  const int index = agent.crowdIndex_;
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  const Vector3 position = toVector(ag->npos);

  // Repeating a destination must not restart its search, or an agent given its target each frame
  // might never get a path.
  const bool same = ref == agent.targetRef_ && (snapped - agent.destination_).sqrMagnitude() <
                                                   kSameDestination * kSameDestination;
  // The last case is an agent that has arrived. The extra 0.1 m keeps one that was pushed a little
  // from setting off again: with no stopping distance the limit is 0.15 m.
  if (same && (agent.moving_ || agent.wantsPath_ ||
               horizontalDistance(position, snapped) <= arriveDistance(agent) + 0.1f)) {
    return true;
  }
  agent.destination_ = snapped;
  agent.targetRef_ = ref;

  // Already there: within the destination's polygon a straight line is the path.
  if (ag->corridor.getFirstPoly() == ref &&
      Vector3::Distance(position, snapped) <= arriveDistance(agent)) {
    // clearPath() sets the target polygon and the remaining distance to zero, so both are filled
    // in after it. The polygon is kept to recognise the same request next time.
    clearPath(agent);
    agent.targetRef_ = ref;
    agent.remaining_ = Vector3::Distance(position, snapped);
    return true;
  }
  // The new destination lies in the polygon the path ends in: move the end of the corridor.
  if (agent.moving_ && !agent.wantsPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      ag->corridor.getLastPoly() == ref && ag->targetRef == ref) {
    // The move can end short of the point, at a wall for instance, so the result is compared with
    // what was asked for, and a miss falls through to a full search. A search in progress in
    // planner_ is not disturbed, as Detour walks along the surface with a separate small node
    // pool.
    if (ag->corridor.moveTargetPosition(nearest, planner_.get(), &mesh_->filter()) &&
        ag->corridor.getLastPoly() == ref &&
        (toVector(ag->corridor.getTarget()) - snapped).sqrMagnitude() <
            kSameDestination * kSameDestination) {
      dtVcopy(ag->targetPos, nearest);
      return true;
    }
  }
  if (planning_ == index) {
    // Its search was for the old destination: start again, ahead of the others.
    planning_ = -1;
    enqueue(agent, true);
    return true;
  }
  // moving_ stays as it is, so an agent under way follows its old path until the new one is ready.
  enqueue(agent, false);
  return true;
}

// Ends the path but leaves the agent in the crowd, where it brakes. queued_ is left alone:
// planPaths() drops the entry when it finds wantsPath_ false, and a new request before then takes
// over its place in the queue.
void NavSystem::clearPath(NavMeshAgent& agent) {
  if (agent.crowdIndex_ >= 0 && crowd_) {
    crowd_->resetMoveTarget(agent.crowdIndex_);
    if (planning_ == agent.crowdIndex_) {
      planning_ = -1;
    }
  }
  agent.moving_ = false;
  agent.wantsPath_ = false;
  agent.finalApproach_ = false;
  agent.remaining_ = 0;
  agent.targetRef_ = 0;
}

void NavSystem::applyParameters(NavMeshAgent& agent) {
  dtCrowdAgentParams params = crowdParams(agent, settings_.crowd.avoidanceQuality);
  params.userData = &agent;
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
  agent.paramsDirty_ = false;
}

// Spends the frame's iterations on the search left over from the last frame and then on queued
// agents in turn. With a budget of 4096, a search that takes 1500 leaves 2596 for the next ones.
void NavSystem::planPaths() {
  int budget = settings_.crowd.pathIterationsPerFrame;
  const dtQueryFilter& filter = mesh_->filter();
  while (budget > 0) {
    if (planning_ < 0) {
      if (queueSize_ == 0) {
        return;
      }
      const int index = queue_[queueHead_];
      queueHead_ = (queueHead_ + 1) % queue_.size();
      --queueSize_;
      NavMeshAgent* agent = slots_[static_cast<std::size_t>(index)];
      // Passes over an entry whose agent has left or no longer waits; the test of wantsPath_ below
      // does the same for a path cleared after it was queued.
      if (agent == nullptr || !agent->queued_) {
        continue;
      }
      agent->queued_ = false;
      if (!agent->wantsPath_) {
        continue;
      }
      const dtCrowdAgent* ag = crowd_->getAgent(index);
      const float end[3] = {agent->destination_.x, agent->destination_.y, agent->destination_.z};
      if (dtStatusFailed(planner_->initSlicedFindPath(ag->corridor.getFirstPoly(),
                                                      agent->targetRef_, ag->npos, end, &filter))) {
        clearPath(*agent);
        continue;
      }
      planning_ = index;
    }
    int done = 0;
    const dtStatus status = planner_->updateSlicedFindPath(budget, &done);
    // Counts at least one iteration per round, so the loop ends even when searches finish without
    // doing any.
    budget -= std::max(done, 1);
    // The budget ran out in the middle of a search. planning_ keeps its agent, and the next frame
    // goes on from here.
    if (dtStatusInProgress(status)) {
      return;
    }
    NavMeshAgent& agent = *slots_[static_cast<std::size_t>(planning_)];
    // Cleared before finishPath(), which may queue the same agent again; planning_ must then be
    // free for the next search. A search that failed also goes there and has its path dropped.
    planning_ = -1;
    finishPath(agent);
  }
}

// Turns the finished search into the agent's corridor and sets the crowd's target fields by hand,
// as if the crowd had planned the path itself. The corridor must begin in the polygon the agent
// stands in now.
void NavSystem::finishPath(NavMeshAgent& agent) {
  dtPolyRef* path = pathBuffer_.data();
  int count = 0;
  if (dtStatusFailed(planner_->finalizeSlicedFindPath(path, &count, kMaxPath)) || count == 0) {
    clearPath(agent);
    return;
  }
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  // A search that ran over several frames started where the agent was then.
  const dtPolyRef first = ag->corridor.getFirstPoly();
  if (path[0] != first) {
    const auto found = std::find(path, path + count, first);
    // The agent has left the path that was found, so it is searched again from its present
    // polygon, ahead of the others.
    if (found == path + count) {
      enqueue(agent, true);
      return;
    }
    // Cuts off the part already walked: for the path A, B, C, D and an agent now in C, the count
    // becomes 2 and C, D move to the front. The forward copy is allowed to overlap because it
    // moves towards the start.
    count = static_cast<int>(path + count - found);
    std::copy(found, found + count, path);
  }
  const dtPolyRef last = path[count - 1];
  float end[3] = {agent.destination_.x, agent.destination_.y, agent.destination_.z};
  float corridorEnd[3] = {end[0], end[1], end[2]};
  // The search ended in another polygon than the target's, so the corridor ends at the point of
  // that polygon nearest the destination.
  if (last != agent.targetRef_) {
    planner_->closestPointOnPoly(last, end, corridorEnd, nullptr);
  }
  ag->corridor.setCorridor(corridorEnd, path, count);
  ag->boundary.reset();
  ag->partial = last != agent.targetRef_;
  ag->targetRef = agent.targetRef_;
  dtVcopy(ag->targetPos, end);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetReplanTime = 0;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  // Braking towards an earlier destination may have lowered the crowd's copy of the speed limit.
  ag->params.maxSpeed = agent.isStopped() ? 0.0f : agent.speed();
  agent.wantsPath_ = false;
  agent.moving_ = true;
  agent.finalApproach_ = false;
  // A straight-line first figure; syncAgent() replaces it with the length along the corners.
  agent.remaining_ = Vector3::Distance(toVector(ag->npos), toVector(corridorEnd));
}

// The order matters: parameters and moved objects go in first, so that planning starts from the
// right place, and finished paths reach the crowd before its update, so that an agent can set off
// in the same frame.
void NavSystem::step(float deltaSeconds) {
  if (!crowd_ || !meshIsCurrent()) {
    return;
  }
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) {
      continue;
    }
    if (agent->paramsDirty_) {
      applyParameters(*agent);
    }
    if (agent->updatePosition_) {
      const Vector3 now = agent->transform().position();
      // Compared with the last written position, not with the agent's, because the agent's lacks
      // the base offset. With updatePosition off the object may be anywhere and is not looked at.
      if ((now - agent->lastWritten_).sqrMagnitude() > kMovedDistance * kMovedDistance) {
        const Vector3 ground = now - Vector3{0, agent->baseOffset_, 0};
        if (!relocate(*agent, ground)) {
          // Moved off the mesh: out of the crowd, as an agent enabled there would be.
          unplace(*agent);
          place(*agent, ground);
        }
      }
    }
  }
  planPaths();
  // An empty crowd still walks all of its slots.
  if (deltaSeconds > 0 && crowdCount_ > 0) {
    crowd_->update(deltaSeconds, nullptr);
  }
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ >= 0) {
      syncAgent(*agent, deltaSeconds);
    }
  }
}

// These are the states in which the crowd looks for a new path on its own, for example when a
// corridor has become invalid. Paths from planPaths() skip them, as finishPath() marks the target
// valid at once.
bool NavSystem::replanning(const NavMeshAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !crowd_) {
    return false;
  }
  const unsigned char state = crowd_->getAgent(agent.crowdIndex_)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavSystem::runStage(FrameStage stage) {
  if (stage == FrameStage::Animation) {
    step(engine_.clock().deltaTime());
  }
}

// Copies the crowd's position and velocity to the agent, measures what is left of the path, and
// decides on arrival, braking or the final approach for the next update.
void NavSystem::syncAgent(NavMeshAgent& agent, float deltaSeconds) {
  const int index = agent.crowdIndex_;
  dtCrowdAgent* ag = crowd_->getEditableAgent(index);
  agent.position_ = toVector(ag->npos);
  agent.velocity_ = toVector(ag->vel);
  if (agent.moving_) {
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
        ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
      // The crowd gave the path up; a destination still being planned stays.
      agent.moving_ = false;
      agent.remaining_ = 0;
    } else if (agent.finalApproach_) {
      // The final approach steers by velocity, which takes the crowd's target out of the valid
      // state, so it is handled ahead of that case and aims at the end point anew each frame.
      const Vector3 end = agent.approachEnd_;
      const float left = Vector3::Distance(agent.position_, end);
      agent.remaining_ = left;
      const float speed = agent.isStopped() ? 0.0f : agent.speed();
      // Stops when the end is no more than one frame's travel away, so that the agent does not
      // overshoot and turn back: 3.5 m/s at 0.02 s gives 0.07 m.
      if (left <= std::max(agent.stoppingDistance(), speed * deltaSeconds)) {
        crowd_->resetMoveTarget(index);
        dtVset(ag->vel, 0, 0, 0);
        agent.velocity_ = Vector3::zero();
        agent.moving_ = false;
        agent.finalApproach_ = false;
      } else {
        // The division is sound because the test above has already dealt with a distance of 0.
        const Vector3 direction = (end - agent.position_) / left;
        const float velocity[3] = {direction.x * speed, direction.y * speed, direction.z * speed};
        crowd_->requestMoveVelocity(index, velocity);
      }
    } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      const int corners = ag->ncorners;
      // No corners counts as standing at the end with nothing left to walk.
      bool atEnd = corners == 0;
      float left = 0;
      Vector3 from = agent.position_;
      for (int i = 0; i < corners; ++i) {
        const Vector3 corner = toVector(&ag->cornerVerts[i * 3]);
        left += Vector3::Distance(from, corner);
        from = corner;
      }
      if (corners > 0) {
        // The crowd knows only the next few corners. Unless the last of them is the path's end,
        // the rest is added as a straight line, so the distance can come out too short while the
        // agent is far away, and arrival is not tested.
        atEnd = (ag->cornerFlags[corners - 1] & DT_STRAIGHTPATH_END) != 0;
        if (!atEnd) {
          left += Vector3::Distance(from, toVector(ag->corridor.getTarget()));
        }
      }
      agent.remaining_ = left;
      const float speed = agent.isStopped() ? 0.0f : agent.speed();
      if (atEnd && left <= arriveDistance(agent)) {
        // With auto braking the agent coasts to a halt from here; without it the velocity is
        // cleared below and it stops at once.
        crowd_->resetMoveTarget(index);
        agent.moving_ = false;
        if (!agent.autoBraking()) {
          dtVset(ag->vel, 0, 0, 0);
          agent.velocity_ = Vector3::zero();
        }
      } else if (!agent.autoBraking() && atEnd && corners == 1 && left < 2 * agent.radius()) {
        // The crowd slows down over the last two radii; going straight for the end keeps speed.
        agent.finalApproach_ = true;
        // The corridor's end rather than destination_, since a partial path ends short of the
        // destination.
        agent.approachEnd_ = toVector(ag->corridor.getTarget());
      } else if (agent.autoBraking() && atEnd && agent.stoppingDistance() > 0) {
        // Brake so as to halt at the stopping distance rather than pass it.
        // Aims a little short of it, so that the arrival test is met while still moving.
        const float braking =
            std::sqrt(2 * agent.acceleration() *
                      std::max(0.0f, left - agent.stoppingDistance() + kArriveDistance));
        // The speed from which the agent can still halt in the distance left, the root of 2 *
        // acceleration * distance. With acceleration 8, stopping distance 1 and 1.2 m left, the
        // distance is 0.25 m and the limit 2 m/s; further out the agent's own speed is the lower
        // one.
        ag->params.maxSpeed = std::min(speed, braking);
      } else {
        // Gives back the full speed after braking, for instance when the stopping distance was
        // changed on the way.
        ag->params.maxSpeed = speed;
      }
    }
  }
  writeTransform(agent, deltaSeconds);
}

void NavSystem::writeTransform(NavMeshAgent& agent, float deltaSeconds) {
  Transform& transform = agent.transform();
  if (agent.updatePosition_) {
    const Vector3 target = agent.position_ + Vector3{0, agent.baseOffset_, 0};
    if (!(target == agent.lastWritten_)) {
      transform.setPosition(target);
      agent.lastWritten_ = target;
    }
  }
  const Vector3 v = agent.velocity_;
  // The last test compares squares: below 0.01 m/s over the ground the direction is mostly noise,
  // and the object keeps its heading.
  if (!agent.updateRotation_ || agent.angularSpeed_ <= 0 || deltaSeconds <= 0 ||
      v.x * v.x + v.z * v.z < 1e-4f) {
    return;
  }
  // Turns about the vertical axis without trigonometry on the common path: the turn limit's sine
  // and cosine are kept per agent and change only with the angular speed or the frame time.
  const float speed = std::sqrt(v.x * v.x + v.z * v.z);
  const float dx = v.x / speed;
  const float dz = v.z / speed;
  const Vector3 forward = transform.rotation() * Vector3::forward();
  const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  // Used as it stands when the object looks straight up or down and has no heading to turn from,
  // or when the turn fits into this frame.
  float nx = dx;
  float nz = dz;
  if (length > 1e-6f) {
    const float fx = forward.x / length;
    const float fz = forward.z / length;
    const float cosine = fx * dx + fz * dz;
    // Already facing the way it moves, with its forward level; a tilted forward goes on, to be set
    // upright below.
    if (cosine > 0.999999f && length > 0.999f) {
      return;
    }
    const float maxTurn = agent.angularSpeed_ * deltaSeconds;
    // turnLimit_ starts at -1, which no real limit equals, so the first turn fills in the values.
    // 120 degrees per second at 0.02 s gives 2.4 degrees.
    if (maxTurn != agent.turnLimit_) {
      constexpr float kRadians = 0.017453293f;
      agent.turnLimit_ = maxTurn;
      agent.turnCos_ = maxTurn >= 180 ? -1.0f : std::cos(maxTurn * kRadians);
      agent.turnSin_ = maxTurn >= 180 ? 0.0f : std::sin(maxTurn * kRadians);
    }
    // A smaller cosine means a wider angle than this frame allows, so the heading turns by the
    // limit only. Facing +z and moving towards +x with a limit of 2.4 degrees gives about (0.042,
    // 0.999).
    if (cosine < agent.turnCos_) {
      // Positive turns go from +z towards +x, as yaw does.
      const float sine = fz * dx - fx * dz >= 0 ? agent.turnSin_ : -agent.turnSin_;
      nx = fx * agent.turnCos_ + fz * sine;
      nz = fz * agent.turnCos_ - fx * sine;
    }
  }
  // The yaw whose forward is (nx, 0, nz), from the half-angle identities.
  const float w = std::sqrt(std::max(0.0f, (1 + nz) * 0.5f));
  // nz is the cosine of the yaw, so w is the cosine and y the sine of half of it, with the sign of
  // nx for the side. Facing +x (nx 1, nz 0) gives 0.707 for both. The maximum with 0 catches
  // rounding that takes nz just past 1.
  const float y = std::copysign(std::sqrt(std::max(0.0f, (1 - nz) * 0.5f)), nx);
  // Replaces the whole rotation, so any pitch or roll of the object is lost.
  transform.setRotation(Quaternion(0, y, 0, w));
}

// The caller owns the result, and navigation lasts as long as it is kept; destroying it detaches
// the agents.
std::unique_ptr<NavSystem> installNavigation(Engine& engine, NavSettings settings) {
  return std::make_unique<NavSystem>(engine, std::move(settings));
}

// Reads the settings file from the configured data folder, or uses the defaults when no paths are
// set up. Paths therefore have to be configured before this call.
std::unique_ptr<NavSystem> installNavigation(Engine& engine) {
  const Paths* paths = Paths::current();
  return installNavigation(engine, paths != nullptr
                                       ? NavSettings::load(paths->dataFile(NavSettings::kFile))
                                       : NavSettings{});
}

}  // namespace engine
