#pragma once

namespace engine {

// Declares NavMeshAgent and NavMeshSource with their scene-file fields. Safe to call more than
// once.
void registerNavComponents();

}  // namespace engine
