/*
 * Steers a walker along navigation mesh paths. goTo and explore choose a goal and have plan fill
 * path_ and corner_; step, meant to run each frame, then turns the current corner into a flat
 * direction. step also marks the walked cells that explore avoids and keeps the progress mark
 * behind blocked. begin comes first on a level, since the cell grid is centred on its origin.
 */
#include "app/autoplay/navigator.h"

#include <cmath>

#include "platform/nav/nav_system.h"

namespace app::autoplay {
namespace {

constexpr float kCornerReach = 0.9f;
constexpr float kReplanSeconds = 1.5f;
constexpr float kBlockedSeconds = 2.5f;
constexpr float kProgress = 0.6f;
constexpr int kExploreTries = 24;

const engine::NavMesh* mesh() {
  const engine::NavSystem* system = engine::NavSystem::current();
  return system != nullptr ? system->mesh() : nullptr;
}

engine::Vector3 flat(engine::Vector3 v) {
  return {v.x, 0, v.z};
}

}  // namespace

void Navigator::begin(engine::Vector3 origin) {
  origin_ = origin;
  walked_.fill(0);
  goal_.reset();
  path_.corners.clear();
  blocked_ = false;
  lastProgressAt_ = origin;
  lastProgressTime_ = 0;
}

// The origin falls in cell 32 of 64 on both axes, so the grid reaches 256 to either side. A point
// 20 along x from the origin gives floor(2.5) + 32 = 34, and index 32 * 64 + 34 = 2082. Rounding
// with floor keeps -1 in cell 31; a plain cast would put it in 32 with +1.
int Navigator::cellIndex(engine::Vector3 point) const {
  const int x = static_cast<int>(std::floor((point.x - origin_.x) / kCellSize)) + kCells / 2;
  const int z = static_cast<int>(std::floor((point.z - origin_.z) / kCellSize)) + kCells / 2;
  if (x < 0 || z < 0 || x >= kCells || z >= kCells) {
    return -1;
  }
  return z * kCells + x;
}

bool Navigator::walked(engine::Vector3 point) const {
  const int cell = cellIndex(point);
  // Ground off the grid counts as walked, which keeps explore from choosing goals it could not
  // mark off.
  return cell < 0 || walked_[static_cast<std::size_t>(cell)] != 0;
}

bool Navigator::plan(engine::Vector3 from, engine::Vector3 goal) {
  const engine::NavMesh* navMesh = mesh();
  if (navMesh == nullptr) {
    return false;
  }
  const std::optional<engine::Vector3> start = navMesh->samplePosition(from, 4.0f);
  const std::optional<engine::Vector3> end = navMesh->samplePosition(goal, 6.0f);
  if (!start || !end || !navMesh->calculatePath(*start, *end, path_) ||
      path_.status == engine::NavPathStatus::Invalid || path_.corners.empty()) {
    return false;
  }
  // The first corner is the start of the path, so walking begins with the second when there is
  // one.
  corner_ = path_.corners.size() > 1 ? 1 : 0;
  return true;
}

bool Navigator::goTo(engine::Vector3 from, engine::Vector3 goal, float now) {
  // Callers may ask again each frame: a goal within 2 of the planned one keeps its path for 1.5
  // seconds. goal_ stays as planned, so small shifts add up until they force a new path.
  if (goal_ && engine::Vector3::Distance(*goal_, goal) < 2.0f &&
      now - plannedAt_ < kReplanSeconds) {
    return true;
  }
  if (!plan(from, goal)) {
    goal_.reset();
    return false;
  }
  goal_ = goal;
  plannedAt_ = now;
  return true;
}

bool Navigator::explore(engine::Vector3 from, engine::Vector3 around, bool nearFirst, float now) {
  const engine::NavMesh* navMesh = mesh();
  if (navMesh == nullptr) {
    return false;
  }
  constexpr float kFarFirst[] = {60.0f, 35.0f, 18.0f};
  constexpr float kNearFirst[] = {18.0f, 35.0f, 60.0f};
  for (float radius : nearFirst ? kNearFirst : kFarFirst) {
    for (int i = 0; i < kExploreTries; ++i) {
      const float angle = random_.range(0.0f, 6.2831853f);
      // The reach runs from half the radius to the whole: 30 to 60 for the widest ring, 9 to 18
      // for the narrowest.
      const float reach = random_.range(radius * 0.5f, radius);
      const engine::Vector3 probe =
          around + engine::Vector3{std::cos(angle) * reach, 0, std::sin(angle) * reach};
      const std::optional<engine::Vector3> onMesh = navMesh->samplePosition(probe, 5.0f);
      // The cheap grid test comes before the path search. A partial path, good enough for goTo, is
      // refused here.
      if (!onMesh || walked(*onMesh) || !plan(from, *onMesh) ||
          path_.status != engine::NavPathStatus::Complete) {
        continue;
      }
      goal_ = *onMesh;
      plannedAt_ = now;
      return true;
    }
  }
  return false;
}

engine::Vector3 Navigator::step(engine::Vector3 at, float now) {
  if (const int cell = cellIndex(at); cell >= 0) {
    walked_[static_cast<std::size_t>(cell)] = 1;
  }
  if (!goal_) {
    blocked_ = false;
    lastProgressAt_ = at;
    lastProgressTime_ = now;
    return {};
  }
  // This replans only when goTo has not done so for 3 seconds. A failed attempt leaves plannedAt_
  // alone, so the next step tries again.
  if (now - plannedAt_ > kReplanSeconds * 2 && plan(at, *goal_)) {
    plannedAt_ = now;
  }
  // Height is ignored, so a corner slightly above or below the walker still counts as reached.
  // Several close corners can be passed in one step.
  while (corner_ < path_.corners.size() &&
         flat(path_.corners[corner_] - at).magnitude() < kCornerReach) {
    ++corner_;
  }
  if (corner_ >= path_.corners.size()) {
    goal_.reset();
    return {};
  }
  // Progress is measured from the last mark, not between frames, so jittering within 0.6 of it
  // does not count. With the mark set at 10.0 seconds, blocked_ turns true once the time passes
  // 12.5.
  if (engine::Vector3::Distance(at, lastProgressAt_) > kProgress) {
    lastProgressAt_ = at;
    lastProgressTime_ = now;
  }
  blocked_ = now - lastProgressTime_ > kBlockedSeconds;
  const engine::Vector3 towards = flat(path_.corners[corner_] - at);
  const float length = towards.magnitude();
  return length > 1e-3f ? towards / length : engine::Vector3{};
}

}  // namespace app::autoplay
