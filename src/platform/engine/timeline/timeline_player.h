#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/object_table.h"
#include "platform/engine/timeline/timeline_asset.h"

namespace engine {

class GameObject;

// "none" stops the player at the end; "hold" keeps evaluating the last frame and stays playing.
enum class TimelineWrapMode : std::uint8_t { None, Hold };
enum class PlayState : std::uint8_t { Stopped, Playing, Paused };

// Plays a TimelineAsset on the objects around it. Time advances with scaled delta time in the
// Animation stage. Enabling the player with playOnAwake plays it from 0; disabling it stops it.
//
// Tracks are bound to objects, components and operations on the first Play after the asset is
// set; a name that cannot be bound is reported once then and its track or signal is skipped.
// Play and setTime take effect on the next evaluation, which happens at exactly that time
// (so setTime(duration() - 3) leaves the last 3 seconds to play). A signal fires once when
// playback reaches its time; a jump with setTime skips the signals before the new time.
//
// When playback stops (the end with wrap "none", Stop, or disabling the player), each activation
// track puts its object as its postPlayback says, by default back to how it was when playback
// began. A player whose own object is being destroyed leaves the objects as they are.
class TimelinePlayer final : public Component {
 public:
  ENGINE_CLASS(TimelinePlayer);
  ~TimelinePlayer() override;

  const std::shared_ptr<const TimelineAsset>& asset() const { return asset_; }
  // Stops the current playback first.
  void setAsset(std::shared_ptr<const TimelineAsset> asset);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }
  TimelineWrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(TimelineWrapMode mode) { wrapMode_ = mode; }

  // Starts from the current time when stopped (0 unless set), resumes when paused. Without an
  // asset, or on a disabled or inactive player, nothing plays (reported once).
  void Play();
  // Ends playback: time goes back to 0 and activation tracks apply their post-playback state.
  void Stop();
  void Pause();
  bool isPlaying() const { return state_ == PlayState::Playing; }
  PlayState state() const { return state_; }

  double time() const { return time_; }
  // Clamped to [0, duration].
  void setTime(double seconds);
  double duration() const { return asset_ != nullptr ? asset_->duration() : 0; }

  void OnEnable() override;
  void OnDisable() override;

  // Advances every playing player; called by the animation system once a frame.
  static void stepAll(float deltaTime);

 private:
  struct BoundActivation {
    Handle<GameObject> target;
    const ActivationTrack* track = nullptr;
    bool wasActive = false;
  };
  struct BoundTransform {
    Handle<GameObject> target;
    const TransformTrack* track = nullptr;
  };
  struct BoundSignal {
    Handle<Component> target;
    const Operation* operation = nullptr;
    OperationArgument argument;
  };

  bool canPlay();
  void bind();
  GameObject* resolve(const std::string& path);
  void bindSignal(const TimelineSignal& signal, BoundSignal& out);
  void seekSignals(double time);
  void evaluate(double time);
  void applyPostPlayback();
  void step(float deltaSeconds);

  std::shared_ptr<const TimelineAsset> asset_;
  std::vector<BoundActivation> activations_;
  std::vector<BoundTransform> transforms_;
  std::vector<BoundSignal> signals_;
  std::size_t nextSignal_ = 0;
  double time_ = 0;
  // Changes whenever playback is started, stopped or moved, so an evaluation whose callbacks
  // did any of that stops where it is.
  std::uint32_t epoch_ = 0;
  PlayState state_ = PlayState::Stopped;
  TimelineWrapMode wrapMode_ = TimelineWrapMode::None;
  bool playOnAwake_ = true;
  bool bound_ = false;
  bool pendingEvaluate_ = false;
  bool reportedCannotPlay_ = false;
  std::int32_t listSlot_ = -1;
};

}  // namespace engine
