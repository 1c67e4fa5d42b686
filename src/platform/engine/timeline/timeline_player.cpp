#include "platform/engine/timeline/timeline_player.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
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

template <class Key, class Get>
Vector3 sampleKeys(const std::vector<Key>& keys, double time, Get get) {
  if (time <= keys.front().time) {
    return get(keys.front());
  }
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time < keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      const auto t = static_cast<float>((time - a.time) / (b.time - a.time));
      return Vector3::LerpUnclamped(get(a), get(b), t);
    }
  }
  return get(keys.back());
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
  return "";
}

// The signal's argument as the operation takes it; false when it cannot be.
bool fitArgument(OperationArgument& argument, OperationArgument::Kind wanted) {
  if (argument.kind == wanted) {
    return true;
  }
  if (wanted == OperationArgument::Kind::Float && argument.kind == OperationArgument::Kind::Int) {
    argument.kind = wanted;
    return true;
  }
  return false;
}

}  // namespace

TimelinePlayer::~TimelinePlayer() {
  enabledPlayers().remove(listSlot_);
}

void TimelinePlayer::setAsset(std::shared_ptr<const TimelineAsset> asset) {
  Stop();
  asset_ = std::move(asset);
  bound_ = false;
  activations_.clear();
  transforms_.clear();
  signals_.clear();
  time_ = 0;
  ++epoch_;
}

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
  for (BoundActivation& a : activations_) {
    if (GameObject* target = a.target.get()) {
      a.wasActive = target->activeSelf();
    }
  }
  state_ = PlayState::Playing;
  pendingEvaluate_ = true;
  seekSignals(time_);
}

void TimelinePlayer::Stop() {
  if (state_ == PlayState::Stopped) {
    return;
  }
  state_ = PlayState::Stopped;
  time_ = 0;
  pendingEvaluate_ = false;
  ++epoch_;
  if (!gameObject().isDestroyed()) {
    applyPostPlayback();
  }
}

void TimelinePlayer::Pause() {
  if (state_ == PlayState::Playing) {
    state_ = PlayState::Paused;
    ++epoch_;
  }
}

void TimelinePlayer::setTime(double seconds) {
  time_ = std::clamp(seconds, 0.0, duration());
  pendingEvaluate_ = true;
  seekSignals(time_);
  ++epoch_;
}

void TimelinePlayer::OnEnable() {
  enabledPlayers().add(this, listSlot_);
  if (playOnAwake_ && asset_ != nullptr) {
    time_ = 0;
    Play();
  }
}

void TimelinePlayer::OnDisable() {
  enabledPlayers().remove(listSlot_);
  Stop();
}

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
  Component* target = nullptr;
  for (const auto& c : object->components()) {
    if (c->componentClass() == componentClass && !c->isDestroyed()) {
      target = c.get();
      break;
    }
  }
  if (target == nullptr) {
    Log::warning(where + "object '" + signal.path + "' has no " + signal.component);
    return;
  }
  const Operation* operation = componentClass->findOperation(signal.operation);
  if (operation == nullptr) {
    Log::warning(where + signal.component + " has no operation '" + signal.operation + "'");
    return;
  }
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
  signals_.resize(asset_->signals().size());
  for (std::size_t i = 0; i < signals_.size(); ++i) {
    bindSignal(asset_->signals()[i], signals_[i]);
  }
}

void TimelinePlayer::seekSignals(double time) {
  if (asset_ == nullptr) {
    nextSignal_ = 0;
    return;
  }
  const auto& signals = asset_->signals();
  nextSignal_ = static_cast<std::size_t>(
      std::lower_bound(signals.begin(), signals.end(), time,
                       [](const TimelineSignal& s, double t) { return s.time < t; }) -
      signals.begin());
}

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
    const auto& keys = t.track->keys;
    Transform& transform = target->transform();
    if (t.track->animatesPosition) {
      transform.setLocalPosition(
          sampleKeys(keys, time, [](const TransformTrack::Key& k) { return k.position; }));
    }
    if (t.track->animatesRotation) {
      transform.setLocalEulerAngles(
          sampleKeys(keys, time, [](const TransformTrack::Key& k) { return k.rotation; }));
    }
  }
  const auto& signals = asset_->signals();
  while (nextSignal_ < signals.size() && signals[nextSignal_].time <= time) {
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

void TimelinePlayer::applyPostPlayback() {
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
  if (epoch == epoch_ && wrapMode_ == TimelineWrapMode::None) {
    Stop();
  }
}

void TimelinePlayer::stepAll(float deltaTime) {
  enabledPlayers().forEach([&](Component& c) { static_cast<TimelinePlayer&>(c).step(deltaTime); });
}

ENGINE_DESCRIBE(TimelinePlayer) {
  c.property(ENGINE_MEMBER(asset), &TimelinePlayer::setAsset)
      .property(ENGINE_MEMBER(playOnAwake), &TimelinePlayer::setPlayOnAwake)
      .property(ENGINE_MEMBER(wrapMode), &TimelinePlayer::setWrapMode)
      .operation(ENGINE_MEMBER(Play))
      .operation(ENGINE_MEMBER(Stop))
      .operation(ENGINE_MEMBER(Pause));
}

}  // namespace engine
