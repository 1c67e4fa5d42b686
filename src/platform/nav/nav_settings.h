#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {

// How Recast splits the walkable area into regions before it traces polygons. Watershed gives the
// roundest polygons but takes about twice as long on a mission-sized yard; monotone is the fastest
// and makes longer, thinner polygons, which the crowd's corridor optimisation copes with; layers
// suits small tiles and is very slow on one large tile.
enum class NavPartition : std::uint8_t { Watershed, Monotone, Layers };

// What the navigation mesh is built with. Lengths are in metres, angles in degrees. Every field
// goes into the cache key, so changing one rebuilds the mesh.
struct NavBuildSettings {
  float cellSize = 0.25f;
  float cellHeight = 0.1f;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  // Islands smaller than this (square metres) are dropped; regions smaller than the merge area
  // are merged into their neighbours.
  float regionMinArea = 2.0f;
  float regionMergeArea = 20.0f;
  float edgeMaxLength = 12.0f;
  // In cells.
  float edgeMaxError = 1.3f;
  float detailSampleDistance = 1.5f;
  float detailSampleMaxError = 0.1f;
  NavPartition partition = NavPartition::Monotone;
  // The mesh is built in square tiles of about this many metres, in parallel; a place smaller
  // than one tile is one tile.
  float tileSize = 48.0f;
  // Geometry on other layers is left out of the mesh.
  std::uint32_t walkableLayers = 0xffffffffu;
};

// The crowd that moves the agents.
struct NavCrowdSettings {
  // Agents beyond this many stay off the mesh (logged once).
  int maxAgents = 128;
  // The largest radius the crowd plans avoidance for; larger agents avoid as if this size.
  float maxAgentRadius = 2.0f;
  // A* iterations spent on new paths per frame; requests beyond it wait for the next frames
  // (pathPending), which keeps a burst of destinations from making one frame long.
  int pathIterationsPerFrame = 4096;
  // Search nodes of one path; a longer search returns the best partial path.
  int pathSearchNodes = 4096;
  // How far (horizontally and vertically) an agent or a destination may be from the mesh and
  // still be placed on it.
  float placementDistance = 2.0f;
  // Velocity sampling of obstacle avoidance: 0 (cheapest) to 3 (best).
  int avoidanceQuality = 1;
};

struct NavSettings {
  static constexpr std::string_view kFile = "settings/nav.json";

  NavBuildSettings build;
  NavCrowdSettings crowd;
  // Where built meshes are cached; empty means the user cache folder (Paths), or a folder in the
  // system's temporary directory when no paths are configured.
  std::filesystem::path cacheDir;

  // A missing file gives the defaults; a malformed one, or a field of the wrong type or range,
  // logs one line and keeps the default of what it could not read.
  static NavSettings load(const std::filesystem::path& file);
};

}  // namespace engine
