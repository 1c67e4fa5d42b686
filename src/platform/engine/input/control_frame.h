#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/engine/math/vector.h"

namespace engine {

// What the player can do with the controls. Scene files name them as written here.
enum class ControlAction : std::uint8_t {
  Fire,
  Aim,
  Reload,
  Jump,
  Crouch,
  Prone,
  Sprint,
  LeanLeft,
  LeanRight,
  Use,
  Grenade,
  Melee,
  WeaponNext,
  WeaponPrevious,
  CameraToggle,
  Count
};

inline constexpr std::size_t kControlActionCount = static_cast<std::size_t>(ControlAction::Count);

// One frame of the player's controls, every device together.
struct ControlFrame {
  std::array<bool, kControlActionCount> held{};
  std::array<bool, kControlActionCount> pressed{};
  std::array<bool, kControlActionCount> released{};
  // Strafe (x) and forward (y), each in -1..1, the length at most 1.
  Vector2 move;
  // This frame's turn, in the units of the "Mouse X" and "Mouse Y" axes (y up).
  Vector2 look;
  // The zoom axis "Mouse Scroll Wheel": positive zooms in.
  float zoom = 0;

  bool isHeld(ControlAction action) const { return held[index(action)]; }
  bool wasPressed(ControlAction action) const { return pressed[index(action)]; }
  bool wasReleased(ControlAction action) const { return released[index(action)]; }

  static constexpr std::size_t index(ControlAction action) {
    return static_cast<std::size_t>(action);
  }
};

}  // namespace engine
