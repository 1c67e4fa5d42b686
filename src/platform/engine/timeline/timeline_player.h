#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/component_class.h"
#include "platform/engine/graphics/material.h"
#include "platform/engine/object_table.h"
#include "platform/engine/scene_file/field_read_context.h"
#include "platform/engine/timeline/timeline_asset.h"

namespace engine {

class GameObject;

// "none" stops the player at the end; "hold" keeps evaluating the last frame and stays playing.
enum class TimelineWrapMode : std::uint8_t { None, Hold };
enum class PlayState : std::uint8_t { Stopped, Playing, Paused };

// Plays a TimelineAsset on the objects, animators, materials, sounds and fields around it. Time
// advances with scaled delta time in the Animation stage. Enabling the player with playOnAwake
// plays it from 0; disabling it stops it.
//
// Tracks are bound to objects, components and operations on the first Play after the asset is
// set; a name that cannot be bound is reported once then and its track or signal is skipped.
// Play and setTime take effect on the next evaluation, which happens at exactly that time
// (so setTime(duration() - 3) leaves the last 3 seconds to play). A signal fires once when
// playback reaches its time; a jump with setTime skips the signals and animator triggers before
// the new time, and puts every state, key and sound where it would be at that time.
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
  // `applied` is the clip or key last written; -1 makes the next evaluation write again.
  struct BoundAnimatorStates {
    Handle<Animator> animator;
    const AnimatorStateTrack* track = nullptr;
    std::vector<float> stateLengths;  // per clip; 0 for a state the controller lacks
    int applied = -1;
  };
  struct BoundAnimatorParameter {
    Handle<Animator> animator;
    const AnimatorParameterTrack* track = nullptr;
    int applied = -1;
    std::size_t nextTrigger = 0;
  };
  struct BoundMaterialColor {
    std::shared_ptr<Material> material;
    const MaterialColorTrack* track = nullptr;
  };
  struct BoundAudio {
    Handle<AudioSource> source;
    const AudioTrack* track = nullptr;
    std::vector<std::shared_ptr<const AudioClip>> clips;
    int applied = -1;
    // The clip this track last started, so that stopping the timeline stops only its own sound.
    std::shared_ptr<const AudioClip> started;
  };
  struct BoundField {
    Handle<Component> target;
    const FieldInfo* field = nullptr;
    const FieldTrack* track = nullptr;
    int applied = -1;
    bool reported = false;
    // For messages: the target's path and "Component.field", made once when bound.
    std::string object;
    std::string label;
  };

  bool canPlay();
  void bind();
  GameObject* resolve(const std::string& path);
  void bindSignal(const TimelineSignal& signal, BoundSignal& out);
  void bindAnimators();
  void bindMaterials();
  void bindAudio();
  void bindFields();
  template <class T>
  T* componentOn(const std::string& path, std::string_view track);
  // After a start or a jump: every track writes its current value again, and triggers and
  // signals before `time` are skipped.
  void seek(double time);
  void evaluate(double time);
  void evaluateAnimators(double time);
  void evaluateAudio(double time);
  bool evaluateFields(double time, std::uint32_t epoch);
  void writeField(BoundField& bound, const nlohmann::json& value);
  void stopAudio();
  void applyPostPlayback();
  void step(float deltaSeconds);

  std::shared_ptr<const TimelineAsset> asset_;
  std::vector<BoundActivation> activations_;
  std::vector<BoundTransform> transforms_;
  std::vector<BoundSignal> signals_;
  std::vector<BoundAnimatorStates> animatorStates_;
  std::vector<BoundAnimatorParameter> animatorParameters_;
  std::vector<BoundMaterialColor> materialColors_;
  std::vector<BoundAudio> audio_;
  std::vector<BoundField> fields_;
  // Reused by every field write, so that a playing timeline allocates nothing per key.
  std::optional<FieldReadContext> fieldContext_;
  std::string fieldFile_;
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
