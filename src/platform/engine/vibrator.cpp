/*
 * Keeps the installed vibrator as a plain pointer in an engine service; lookups fall back to one
 * shared vibrator that does nothing when the service or its pointer is missing.
 */
#include "platform/engine/vibrator.h"

#include "platform/engine/engine.h"

namespace engine {
namespace {

struct InstalledVibrator {
  Vibrator* vibrator = nullptr;
};

}  // namespace

Vibrator& currentVibrator() {
  static NullVibrator none;
  const InstalledVibrator* installed = currentService<InstalledVibrator>();
  return installed != nullptr && installed->vibrator != nullptr ? *installed->vibrator : none;
}

void installVibrator(Vibrator* vibrator) {
  engineService<InstalledVibrator>().vibrator = vibrator;
}

}  // namespace engine
