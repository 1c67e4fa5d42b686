#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/input/input.h"
#include "platform/engine/math/vector.h"

namespace engine::render {

// Feeds Input from SDL events: the mouse's left button and touches as fingers, keys, the wheel,
// and the keyboard and game controllers onto the named axes and buttons (the table is in
// device_input.cpp and in the README).
class DeviceInput {
 public:
  DeviceInput();
  ~DeviceInput();
  DeviceInput(const DeviceInput&) = delete;
  DeviceInput& operator=(const DeviceInput&) = delete;

  // The drawable size in pixels and its ratio to window coordinates, for turning event positions
  // into screen pixels with the origin at the lower left.
  void setScreen(int pixelWidth, int pixelHeight, float pixelsPerPoint);
  // True when the event was input (and is handled).
  bool handle(const SDL_Event& event);
  // Axes that a held control moves by a rate (stick look, zoom keys) get this frame's share.
  void beforeFrame(float unscaledDeltaTime);
  // Lets go of everything (the window lost focus).
  void releaseAll();

  // Window coordinates (y down) to screen pixels (y up).
  Vector2 toScreen(float x, float y) const;

 private:
  struct Controller {
    SDL_GameController* handle = nullptr;
    SDL_JoystickID id = -1;
  };
  // Horizontal, Vertical and the zoom keys.
  static constexpr std::size_t kPairCount = 3;

  void key(SDL_Scancode code, bool down);
  void controllerButton(std::uint8_t button, bool down);
  void controllerAxis(std::uint8_t axis, std::int16_t value);
  void addController(int deviceIndex);
  void removeController(SDL_JoystickID id);
  void updateSticks();
  int fingerFor(SDL_FingerID touch, bool create);

  int width_ = 1;
  int height_ = 1;
  float pixelsPerPoint_ = 1;
  InputAxis horizontal_;
  InputAxis vertical_;
  InputAxis navigateHorizontal_;
  InputAxis navigateVertical_;
  // Left, right, up, down.
  std::array<bool, 4> dpad_{};
  InputAxis mouseX_;
  InputAxis mouseY_;
  InputAxis scroll_;
  InputButton fire1_;
  InputButton fire2_;
  // The ids of the names in the binding tables, in table order.
  std::vector<InputButton> keyButtons_;
  std::vector<InputButton> padButtons_;
  // Keys held on each side of a key-pair axis: negative and positive.
  std::array<std::array<std::uint8_t, 2>, kPairCount> pairs_{};
  std::array<float, SDL_CONTROLLER_AXIS_MAX> stick_{};
  std::array<bool, 2> triggerHeld_{};
  std::vector<Controller> controllers_;
  std::array<SDL_FingerID, InputFeed::kMaxFingers> touches_{};
  std::array<bool, InputFeed::kMaxFingers> touchUsed_{};
};

}  // namespace engine::render
