/*
 * Gives game code one frame of controls, from the overlay when the installed lookup returns one
 * and otherwise from the devices. The lookup is asked again on each call, so an overlay may come
 * and go while the game runs. The device frame lives in an engine service, so it exists only along
 * with an engine.
 */
#include "platform/engine/input/controls.h"

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/input/device_controls.h"

namespace engine {
namespace {

// Stateless: the lookup reads the kit's own record of the overlay in use.
Controls::OverlayLookup overlayLookup = nullptr;

ControlOverlay* overlay() {
  return overlayLookup != nullptr ? overlayLookup() : nullptr;
}

struct DeviceFrame {
  ControlFrame controls;
  std::int64_t readFrame = -1;
};

}  // namespace

void Controls::setOverlayLookup(OverlayLookup lookup) {
  overlayLookup = lookup;
}

const ControlFrame& Controls::current() {
  if (ControlOverlay* controls = overlay()) {
    return controls->frame();
  }
  return devices();
}

const ControlFrame& Controls::devices() {
  if (!Engine::exists()) {
    static const ControlFrame none;
    return none;
  }
  DeviceFrame& devices = engineService<DeviceFrame>();
  const std::int64_t now = Time::frameCount();
  // readFrame starts at -1, so frame 0 is read too; further calls in the same frame return the
  // kept controls.
  if (now != devices.readFrame) {
    devices.readFrame = now;
    DeviceControls::read(devices.controls);
  }
  return devices.controls;
}

void Controls::releaseLatch(ControlAction action) {
  if (ControlOverlay* controls = overlay()) {
    controls->releaseLatch(action);
  }
}

}  // namespace engine
