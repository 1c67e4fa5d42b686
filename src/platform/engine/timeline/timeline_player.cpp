/*
 * Plays a timeline by sampling its tracks onto scene objects once per step. Play resolves the
 * asset's paths and names into bound records the first time, stepAll advances the enabled players,
 * and evaluate applies the tracks at the current time, signals last. The bound records point into
 * the asset, so they are cleared whenever it changes. Activations, field setters and signals can
 * call back into the player; Play, Stop, Pause, setTime and setAsset therefore change epoch_, and
 * code that runs such callbacks compares it afterwards and gives up when it differs.
 */
#include "platform/engine/timeline/timeline_player.h"

#include <algorithm>

#include "platform/engine/animation/asset_json.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_read_context.h"
#include "platform/engine/timeline/timeline_fields.h"

namespace engine {
namespace {

PhaseList& enabledPlayers() {
  static PhaseList list;
  return list;
}

// At the very end an interval that reaches the end stays on, so "hold" keeps the last frame.
bool activeAt(const ActivationTrack& track, double time, double duration) {
  for (const ActivationTrack::Interval& i : track.intervals) {
    if (time >= i.start && (time < i.end || (time >= duration && i.end >= duration))) {
      return true;
    }
  }
  return false;
}

const char* kindName(OperationArgument::Kind kind) {
  switch (kind) {
    case OperationArgument::Kind::None:
      return "no argument";
    case OperationArgument::Kind::Int:
      return "an int";
    case OperationArgument::Kind::Float:
      return "a float";
    case OperationArgument::Kind::Bool:
      return "a bool";
    case OperationArgument::Kind::String:
      return "a string";
  }
  // Reached only by a value outside the enumeration; it also gives the function a result on each
  // path.
  return "";
}

// The object's first live component of a registered class.
Component* firstOfClass(const GameObject& object, const ComponentClass& componentClass) {
  for (const auto& c : object.components()) {
    if (c->componentClass() == &componentClass && !c->isDestroyed()) {
      return c.get();
    }
  }
  return nullptr;
}

// The index of the first of time-ordered `entries` at or after `time`.
template <class Timed>
std::size_t firstAtOrAfter(const std::vector<Timed>& entries, double time) {
  return static_cast<std::size_t>(
      std::lower_bound(entries.begin(), entries.end(), time,
                       [](const Timed& e, double t) { return e.time < t; }) -
      entries.begin());
}

// The signal's argument as the operation takes it; false when it cannot be.
bool fitArgument(OperationArgument& argument, OperationArgument::Kind wanted) {
  if (argument.kind == wanted) {
    return true;
  }
  // Changing the kind is enough, because the asset reader stores an integer argument as a float
  // too. A float is not narrowed to an int.
  if (wanted == OperationArgument::Kind::Float && argument.kind == OperationArgument::Kind::Int) {
    argument.kind = wanted;
    return true;
  }
  return false;
}

}  // namespace

// The list holds a pointer to this player, so the player must leave it before its memory goes
// away.
TimelinePlayer::~TimelinePlayer() {
  enabledPlayers().remove(listSlot_);
}

// Stop comes first because it still needs the old bindings to end audio and settle activations.
// Those bindings point into the old asset, which may be freed by the assignment, so they are
// cleared before anything can use them again. The next Play binds anew.
void TimelinePlayer::setAsset(std::shared_ptr<const TimelineAsset> asset) {
  Stop();
  asset_ = std::move(asset);
  bound_ = false;
  activations_.clear();
  transforms_.clear();
  signals_.clear();
  animatorStates_.clear();
  animatorParameters_.clear();
  materialColors_.clear();
  audio_.clear();
  fields_.clear();
  time_ = 0;
  ++epoch_;
}

// The flag is shared by both reasons and is not reset here, so repeated failed attempts log a
// single warning.
bool TimelinePlayer::canPlay() {
  if (asset_ != nullptr && isActiveAndEnabled()) {
    return true;
  }
  if (!reportedCannotPlay_) {
    reportedCannotPlay_ = true;
    Log::warning("TimelinePlayer " + gameObject().path() +
                 (asset_ == nullptr ? ": no timeline to play" : ": cannot play while disabled"));
  }
  return false;
}

// Does nothing while already playing. From Paused it merely continues, keeping the time, the
// bindings and the saved active states. From Stopped it starts at the current time, which setTime
// may have moved away from 0.
void TimelinePlayer::Play() {
  if (state_ == PlayState::Playing || !canPlay()) {
    return;
  }
  ++epoch_;
  if (state_ == PlayState::Paused) {
    state_ = PlayState::Playing;
    return;
  }
  if (!bound_) {
    bind();
  }
  // Saved before the first evaluation, since that may already switch the objects. Resuming from a
  // pause skips this; otherwise Revert would restore a state the timeline itself had set.
  for (BoundActivation& a : activations_) {
    if (GameObject* target = a.target.get()) {
      a.wasActive = target->activeSelf();
    }
  }
  state_ = PlayState::Playing;
  // Makes the next step sample the starting time itself and not one frame later, so entries at
  // time 0 are applied at 0.
  pendingEvaluate_ = true;
  seek(time_);
}

// The state is changed before the side effects. Post-playback may deactivate this player's own
// object, which leads through OnDisable back into Stop, and that inner call must return at once.
void TimelinePlayer::Stop() {
  if (state_ == PlayState::Stopped) {
    return;
  }
  state_ = PlayState::Stopped;
  time_ = 0;
  pendingEvaluate_ = false;
  ++epoch_;
  if (!gameObject().isDestroyed()) {
    stopAudio();
    applyPostPlayback();
  }
}

// Halts the clock only; objects keep the values they have, and audio that has started is not
// touched.
void TimelinePlayer::Pause() {
  if (state_ == PlayState::Playing) {
    state_ = PlayState::Paused;
    ++epoch_;
  }
}

// Limits the time to the timeline, so 12 in a timeline of 10 seconds becomes 10. Nothing is
// applied here: the next step while playing evaluates exactly this time, and an evaluation in
// progress ends because of the new epoch.
void TimelinePlayer::setTime(double seconds) {
  time_ = std::clamp(seconds, 0.0, duration());
  pendingEvaluate_ = true;
  seek(time_);
  ++epoch_;
}

void TimelinePlayer::OnEnable() {
  enabledPlayers().add(this, listSlot_);
  // Applies at each enabling, not just the first, so such a timeline starts over from 0 after
  // being disabled.
  if (playOnAwake_ && asset_ != nullptr) {
    time_ = 0;
    Play();
  }
}

// Leaves the list first, then stops, so a disabled player is no longer stepped and its activation
// tracks get their post-playback state.
void TimelinePlayer::OnDisable() {
  enabledPlayers().remove(listSlot_);
  Stop();
}

// An absolute path is tried in the player's own scene before the engine's other scenes, so equal
// paths resolve to the nearer object. The warning uses asset_, which must be set.
GameObject* TimelinePlayer::resolve(const std::string& path) {
  GameObject* found = nullptr;
  if (path.empty()) {
    found = &gameObject();
  } else if (path.front() == '/') {
    found = gameObject().scene() != nullptr ? gameObject().scene()->findByPath(path) : nullptr;
    if (found == nullptr) {
      found = Engine::current().scenes().findByPath(path);
    }
  } else if (Transform* child = transform().find(path)) {
    found = &child->gameObject();
  }
  if (found == nullptr) {
    Log::warning("TimelinePlayer " + gameObject().path() + ": timeline '" + asset_->name() +
                 "' names a missing object '" + path + "'");
  }
  return found;
}

// On any failure `out` stays empty after a warning, and evaluate passes over it. The rest of the
// timeline is unaffected.
void TimelinePlayer::bindSignal(const TimelineSignal& signal, BoundSignal& out) {
  GameObject* object = resolve(signal.path);
  if (object == nullptr) {
    return;
  }
  const std::string where = "TimelinePlayer " + gameObject().path() + ": timeline '" +
                            asset_->name() + "' signal at " + std::to_string(signal.time) + " s: ";
  const ComponentClass* componentClass = ComponentRegistry::instance().find(signal.component);
  if (componentClass == nullptr) {
    Log::warning(where + "no component class '" + signal.component + "'");
    return;
  }
  Component* target = firstOfClass(*object, *componentClass);
  if (target == nullptr) {
    Log::warning(where + "object '" + signal.path + "' has no " + signal.component);
    return;
  }
  const Operation* operation = componentClass->findOperation(signal.operation);
  if (operation == nullptr) {
    Log::warning(where + signal.component + " has no operation '" + signal.operation + "'");
    return;
  }
  // The argument is copied because fitting may change its kind, and the asset is shared and const.
  OperationArgument argument = signal.argument;
  if (!fitArgument(argument, operation->parameter)) {
    Log::warning(where + signal.component + "." + signal.operation + " takes " +
                 kindName(operation->parameter) + ", the signal gives " +
                 kindName(signal.argument.kind));
    return;
  }
  out.target = target;
  out.operation = operation;
  out.argument = std::move(argument);
}

// Runs once per asset, on the first Play from Stopped, so objects that appear later are not picked
// up. Tracks are stored by address, which works because the player keeps the asset alive and its
// lists are const.
void TimelinePlayer::bind() {
  bound_ = true;
  activations_.clear();
  transforms_.clear();
  signals_.clear();
  for (const ActivationTrack& track : asset_->activationTracks()) {
    activations_.push_back(BoundActivation{resolve(track.path), &track, false});
  }
  for (const TransformTrack& track : asset_->transformTracks()) {
    transforms_.push_back(BoundTransform{resolve(track.path), &track});
  }
  // Sized to match the asset's list, because evaluate uses one index for both. A signal that fails
  // to bind keeps its empty slot.
  signals_.resize(asset_->signals().size());
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    bindSignal(asset_->signals()[i], signals_[i]);
  }
  bindAnimators();
  bindMaterials();
  bindAudio();
  bindFields();
}

template <class T>
T* TimelinePlayer::componentOn(const std::string& path, std::string_view track) {
  GameObject* object = resolve(path);
  if (object == nullptr) {
    return nullptr;
  }
  T* found = object->getComponent<T>();
  if (found == nullptr) {
    Log::warning("TimelinePlayer " + gameObject().path() + ": timeline '" + asset_->name() +
                 "': the " + std::string(track) + " track's object '" + path + "' has no " +
                 classOf<T>().name());
  }
  return found;
}

void TimelinePlayer::bindAnimators() {
  animatorStates_.clear();
  animatorParameters_.clear();
  for (const AnimatorStateTrack& track : asset_->animatorStateTracks()) {
    BoundAnimatorStates bound{componentOn<Animator>(track.path, "animatorState"), &track, {}, -1};
    const Animator* animator = bound.animator.get();
    for (const AnimatorStateTrack::Clip& clip : track.clips) {
      const AnimatorController* controller =
          animator != nullptr ? animator->controller().get() : nullptr;
      const int state = controller != nullptr ? controller->findState(clip.state) : -1;
      if (animator != nullptr && state < 0) {
        Log::warning("TimelinePlayer " + gameObject().path() + ": timeline '" + asset_->name() +
                     "' plays state '" + clip.state + "', which the animator of '" + track.path +
                     "' does not have");
      }
      // One length is stored per clip to keep the indices aligned. A state that cannot be found
      // gets 0, which evaluateAnimators takes as nothing to play.
      bound.stateLengths.push_back(
          state >= 0 ? controller->states()[static_cast<std::size_t>(state)].length : 0.0f);
    }
    animatorStates_.push_back(std::move(bound));
  }
  for (const AnimatorParameterTrack& track : asset_->animatorParameterTracks()) {
    animatorParameters_.push_back(
        {componentOn<Animator>(track.path, "animatorParameter"), &track, -1, 0});
  }
}

void TimelinePlayer::bindMaterials() {
  materialColors_.clear();
  for (const MaterialColorTrack& track : asset_->materialColorTracks()) {
    std::string error;
    std::shared_ptr<Material> material =
        Material::load(track.material, asset_json::currentDataDir(), error);
    if (material == nullptr) {
      Log::warning("TimelinePlayer " + gameObject().path() + ": timeline '" + asset_->name() +
                   "': material '" + track.material + "': " + error);
    }
    // A material that failed to load is stored as null and skipped during evaluation.
    materialColors_.push_back({std::move(material), &track});
  }
}

void TimelinePlayer::bindAudio() {
  audio_.clear();
  for (const AudioTrack& track : asset_->audioTracks()) {
    BoundAudio bound{componentOn<AudioSource>(track.path, "audio"), &track, {}, -1, nullptr};
    // A clip is added even when loading gave null, so positions here match those in the track.
    for (const AudioTrack::Clip& clip : track.clips) {
      bound.clips.push_back(AudioClip::load(clip.clip));
    }
    audio_.push_back(std::move(bound));
  }
}

void TimelinePlayer::bindFields() {
  fields_.clear();
  for (const FieldTrack& track : asset_->fieldTracks()) {
    BoundField bound{{}, nullptr, &track, -1, false, {}, track.component + "." + track.field};
    const std::string where = "TimelinePlayer " + gameObject().path() + ": timeline '" +
                              asset_->name() + "' field track " + track.component + "." +
                              track.field + ": ";
    const ComponentClass* componentClass = ComponentRegistry::instance().find(track.component);
    // The path is resolved only for a known class, so a wrong class name gives one warning and not
    // a second about the object.
    GameObject* object = componentClass != nullptr ? resolve(track.path) : nullptr;
    if (componentClass == nullptr) {
      Log::warning(where + "no component class '" + track.component + "'");
    } else if (object != nullptr) {
      Component* target = firstOfClass(*object, *componentClass);
      bound.field = componentClass->findField(track.field);
      if (target == nullptr) {
        Log::warning(where + "object '" + track.path + "' has no " + track.component);
      } else if (bound.field == nullptr) {
        Log::warning(where + track.component + " has no field '" + track.field + "'");
      } else {
        bound.target = target;
        bound.object = target->gameObject().path();
      }
    }
    fields_.push_back(std::move(bound));
  }
  fieldFile_ = "timeline '" + asset_->name() + "'";
  // Built on first use and then reused for later bindings and timelines. Its lookup finds objects
  // named by field values, in the player's own scene first, and asks for the scene at each call,
  // so it follows a change of scene.
  if (!fieldContext_) {
    fieldContext_.emplace(asset_json::currentDataDir(), [this](std::string_view path) {
      Scene* scene = gameObject().scene();
      GameObject* found = scene != nullptr ? scene->findByPath(path) : nullptr;
      return found != nullptr ? found : Engine::current().scenes().findByPath(path);
    });
  }
}

// Moves the cursors without applying anything. With signals at 1, 2 and 3, seeking to 2 gives
// index 1, so the one at 2 still fires and the one at 1 is skipped. An `applied` of -1 makes the
// next evaluation apply whichever entry covers the new time, even if it was applied before.
void TimelinePlayer::seek(double time) {
  if (asset_ == nullptr) {
    nextSignal_ = 0;
    return;
  }
  nextSignal_ = firstAtOrAfter(asset_->signals(), time);
  for (BoundAnimatorStates& b : animatorStates_) {
    b.applied = -1;
  }
  for (BoundAnimatorParameter& b : animatorParameters_) {
    b.applied = -1;
    b.nextTrigger = firstAtOrAfter(b.track->keys, time);
  }
  for (BoundAudio& b : audio_) {
    b.applied = -1;
  }
  for (BoundField& b : fields_) {
    b.applied = -1;
  }
}

// Applies the tracks in a fixed order: activations, transforms, animators, materials, audio,
// fields and then signals, so an operation called by a signal sees the objects as they are at this
// time.
void TimelinePlayer::evaluate(double time) {
  const std::uint32_t epoch = epoch_;
  const double end = asset_->duration();
  for (const BoundActivation& a : activations_) {
    GameObject* target = a.target.get();
    if (target == nullptr) {
      continue;
    }
    const bool active = activeAt(*a.track, time, end);
    if (target->activeSelf() != active) {
      target->setActive(active);
      // Switching an object can run code that stops this player or replaces its asset, which
      // clears the very list being walked; the loop must not touch it again.
      if (epoch != epoch_) {
        return;
      }
    }
  }
  for (const BoundTransform& t : transforms_) {
    GameObject* target = t.target.get();
    if (target == nullptr) {
      continue;
    }
    Transform& transform = target->transform();
    if (!t.track->positions.empty()) {
      transform.setLocalPosition(sampleKeyframes(t.track->positions, time));
    }
    if (!t.track->rotations.empty()) {
      transform.setLocalRotation(sampleKeyframes(t.track->rotations, time));
    }
  }
  evaluateAnimators(time);
  for (const BoundMaterialColor& m : materialColors_) {
    if (m.material != nullptr) {
      m.material->setColor(sampleKeyframes(m.track->keys, time));
    }
  }
  evaluateAudio(time);
  if (!evaluateFields(time, epoch)) {
    return;
  }
  const auto& signals = asset_->signals();
  // A long frame can pass several signals, and they fire in order. Stepping from 1.0 to 1.5 with
  // signals at 1.1 and 1.4 fires both.
  while (nextSignal_ < signals.size() && signals[nextSignal_].time <= time) {
    // The index advances before the call, so the signal is not fired twice and a seek made by the
    // operation is not overwritten.
    const BoundSignal& s = signals_[nextSignal_++];
    Component* target = s.target.get();
    if (target == nullptr || s.operation == nullptr) {
      continue;
    }
    s.operation->call(*target, s.argument);
    if (epoch != epoch_) {
      return;
    }
  }
}

void TimelinePlayer::evaluateAnimators(double time) {
  for (BoundAnimatorStates& b : animatorStates_) {
    Animator* animator = b.animator.get();
    const int clip = lastAtOrBefore(b.track->clips, time);
    // The index is -1 before the first clip. A state is started once when playback enters its clip
    // and then runs by itself, until another clip is reached or seek resets `applied`.
    if (animator == nullptr || clip == b.applied) {
      continue;
    }
    b.applied = clip;
    const float length = clip >= 0 ? b.stateLengths[static_cast<std::size_t>(clip)] : 0.0f;
    if (length > 0) {
      const AnimatorStateTrack::Clip& c = b.track->clips[static_cast<std::size_t>(clip)];
      // The start is given as a fraction of the state's length: a clip at 2 with a state of 4
      // seconds, entered at 3, starts at 0.25.
      animator->play(c.state, static_cast<float>((time - c.time) / length));
    }
  }
  for (BoundAnimatorParameter& b : animatorParameters_) {
    Animator* animator = b.animator.get();
    if (animator == nullptr) {
      continue;
    }
    const AnimatorParameterTrack& track = *b.track;
    switch (track.type) {
      case AnimatorParameterType::Float:
        animator->setFloat(track.parameterId, sampleKeyframes(track.keys, time));
        break;
      case AnimatorParameterType::Int:
      case AnimatorParameterType::Bool: {
        const int key = lastAtOrBefore(track.keys, time);
        // Written only on entering a key, so a value set by other code in between lasts until the
        // next key. Before the first key the parameter is left alone.
        if (key != b.applied && key >= 0) {
          const float value = track.keys[static_cast<std::size_t>(key)].value;
          if (track.type == AnimatorParameterType::Int) {
            animator->setInteger(track.parameterId, static_cast<int>(value));
          } else {
            animator->setBool(track.parameterId, value != 0);
          }
        }
        b.applied = key;
        break;
      }
      case AnimatorParameterType::Trigger:
        // Each key passed since the last step sets the trigger, and the cursor keeps a key from
        // firing again on later frames.
        while (b.nextTrigger < track.keys.size() && track.keys[b.nextTrigger].time <= time) {
          animator->setTrigger(track.parameterId);
          ++b.nextTrigger;
        }
        break;
    }
  }
}

void TimelinePlayer::evaluateAudio(double time) {
  for (BoundAudio& b : audio_) {
    AudioSource* source = b.source.get();
    const int index = lastAtOrBefore(b.track->clips, time);
    if (source == nullptr || index == b.applied) {
      continue;
    }
    b.applied = index;
    // An index of -1 turns into a huge number here, so the test for a negative index must come
    // before `i` is used.
    const auto i = static_cast<std::size_t>(index);
    if (index < 0 || b.clips[i] == nullptr) {
      continue;
    }
    const std::shared_ptr<const AudioClip>& clip = b.clips[i];
    const double offset = time - b.track->clips[i].time;
    // After a jump the clip may already be over: with a clip of 2 seconds placed at 5, a time of
    // 7.5 gives an offset of 2.5 and nothing is played.
    if (offset >= clip->length()) {
      continue;
    }
    source->setClip(clip);
    source->setVolume(b.track->clips[i].volume);
    source->Play();
    if (offset > 0) {
      source->setTime(static_cast<float>(offset));
    }
    b.started = clip;
  }
}

void TimelinePlayer::stopAudio() {
  for (BoundAudio& b : audio_) {
    AudioSource* source = b.source.get();
    // The source is stopped only if it still holds the clip this timeline gave it, so a different
    // clip set by other code plays on.
    if (source != nullptr && b.started != nullptr && source->clip() == b.started) {
      source->Stop();
    }
    b.started.reset();
  }
}

bool TimelinePlayer::evaluateFields(double time, std::uint32_t epoch) {
  for (BoundField& b : fields_) {
    const int key = lastAtOrBefore(b.track->keys, time);
    if (b.target.get() == nullptr || key == b.applied) {
      continue;
    }
    // Recorded before writing, so a value that fails is not tried again each frame, and a seek
    // made by the setter is not undone.
    b.applied = key;
    if (key < 0) {
      continue;
    }
    writeField(b, b.track->keys[static_cast<std::size_t>(key)].value);
    // A field's setter may stop, move or deactivate the timeline.
    if (epoch != epoch_) {
      return false;
    }
  }
  return true;
}

// The caller has made sure that the target is alive. The one context is shared by all field
// tracks, so it is reset and given this track's names before each read. Deferred work runs only
// after a successful read, and a failure is logged once per bound field.
void TimelinePlayer::writeField(BoundField& bound, const nlohmann::json& value) {
  Component& target = *bound.target.get();
  FieldReadContext& context = *fieldContext_;
  context.reset();
  context.setFile(fieldFile_);
  context.setObject(bound.object);
  context.setField(bound.label);
  if ((!bound.field->read(target, value, context) || !context.runDeferred()) && !bound.reported) {
    bound.reported = true;
    Log::warning("TimelinePlayer " + gameObject().path() + ": " + context.error());
  }
}

void TimelinePlayer::applyPostPlayback() {
  // Taken after Stop has raised the epoch, so a difference below means that an activated or
  // deactivated object called back into the player. The remaining objects are then left as they
  // are, because the player has moved on.
  const std::uint32_t epoch = epoch_;
  for (const BoundActivation& a : activations_) {
    GameObject* target = a.target.get();
    if (target == nullptr) {
      continue;
    }
    switch (a.track->postPlayback) {
      case PostPlayback::Revert:
        target->setActive(a.wasActive);
        break;
      case PostPlayback::Active:
        target->setActive(true);
        break;
      case PostPlayback::Inactive:
        target->setActive(false);
        break;
      case PostPlayback::LeaveAsIs:
        break;
    }
    if (epoch != epoch_) {
      return;
    }
  }
}

// Advances by one frame, except that the first step after Play or setTime samples the set time
// unchanged. With a duration of 10, a step from 9.98 by 0.05 is cut back to 10, so the end itself
// is evaluated.
void TimelinePlayer::step(float deltaSeconds) {
  if (state_ != PlayState::Playing) {
    return;
  }
  if (pendingEvaluate_) {
    pendingEvaluate_ = false;
  } else {
    time_ += deltaSeconds;
  }
  const double end = asset_->duration();
  if (time_ < end) {
    evaluate(time_);
    return;
  }
  time_ = end;
  const std::uint32_t epoch = epoch_;
  evaluate(end);
  // If a callback at the end restarted, paused or moved the timeline, the epoch differs and Stop
  // must not undo that. With Hold the player stays in Playing and evaluates the end again on each
  // step.
  if (epoch == epoch_ && wrapMode_ == TimelineWrapMode::None) {
    Stop();
  }
}

void TimelinePlayer::stepAll(float deltaTime) {
  // The cast is valid because OnEnable, which adds only TimelinePlayers, is what fills this list.
  enabledPlayers().forEach([&](Component& c) { static_cast<TimelinePlayer&>(c).step(deltaTime); });
}

// The timeline is set through setAsset, so assigning the field also stops playback and drops the
// old bindings. Play, Stop and Pause are registered as operations, so a signal can name them, even
// on the player that fires it.
ENGINE_DESCRIBE(TimelinePlayer) {
  c.property(ENGINE_MEMBER(asset), &TimelinePlayer::setAsset)
      .property(ENGINE_MEMBER(playOnAwake), &TimelinePlayer::setPlayOnAwake)
      .property(ENGINE_MEMBER(wrapMode), &TimelinePlayer::setWrapMode)
      .operation(ENGINE_MEMBER(Play))
      .operation(ENGINE_MEMBER(Stop))
      .operation(ENGINE_MEMBER(Pause));
}

}  // namespace engine
