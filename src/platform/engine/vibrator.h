#pragma once

namespace engine {

// The handset's vibrator: one short pulse per call.
class Vibrator {
 public:
  virtual ~Vibrator() = default;
  virtual void vibrate() = 0;
};

// For machines without a vibrator.
class NullVibrator final : public Vibrator {
 public:
  void vibrate() override {}
};

// The running engine's vibrator: the one installed (installing does not pass ownership), else one
// that does nothing.
Vibrator& currentVibrator();
void installVibrator(Vibrator* vibrator);

// Counts pulses, for tests.
class RecordingVibrator final : public Vibrator {
 public:
  void vibrate() override { ++pulses_; }
  int pulses() const { return pulses_; }

 private:
  int pulses_ = 0;
};

}  // namespace engine
