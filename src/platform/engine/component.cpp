/*
 * Forwards a component's requests to the current Engine: enabling goes to the lifecycle, routines
 * to the routine scheduler and named calls to the timed calls. An operation name is resolved
 * against the component's registered class first, so scheduling and cancelling work on an
 * Operation, not on text. Of these calls, the destructor alone checks that an engine exists.
 */
#include "platform/engine/component.h"

#include <cmath>

#include "platform/engine/component_class.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

Component::~Component() {
  // Stopping routines needs the engine, so a component that outlives it skips this, as does one
  // with no routines.
  if (firstRoutine_ != detail::kNoRoutineRecord && Engine::exists()) {
    StopAllCoroutines();
  }
}

Transform& Component::transform() const {
  return owner_->transform();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) {
    return;
  }
  // Stored before the lifecycle is told, so that it sees the new value.
  enabled_ = enabled;
  Engine::current().lifecycle().componentEnabledChanged(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // enabled_ is not tested: a disabled component on an active object can still start routines.
  if (destroyed_ || !owner_->activeInHierarchy()) {
    Log::error("A routine was not started: object \"" + owner_->name() + "\" is inactive");
    return {};
  }
  return Engine::current().routines().start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle routine) {
  Engine::current().routines().stopOwned(*this, routine);
}

void Component::StopAllCoroutines() {
  Engine::current().routines().stopAll(*this);
}

bool Component::isRunning(RoutineHandle routine) const {
  return Engine::current().routines().isRunning(routine);
}

namespace {
const Operation* resolve(const Component& c, std::string_view name) {
  const ComponentClass* cls = c.componentClass();
  const Operation* op = cls != nullptr ? cls->findOperation(name) : nullptr;
  if (op == nullptr) {
    Log::error("Timed call \"" + std::string(name) +
               "\": " + (cls != nullptr ? cls->name() : std::string("this component's class")) +
               " has no such operation");
  } else if (op->parameter != OperationArgument::Kind::None) {
    // A found operation came from cls, so cls is not null here.
    Log::error("Timed call \"" + std::string(name) + "\": " + cls->name() +
               " takes an argument there, and timed calls pass none");
    op = nullptr;
  }
  return op;
}
}  // namespace

void Component::Invoke(std::string_view operation, float delaySeconds) {
  // A repeat time of 0 asks for a single call.
  InvokeRepeating(operation, delaySeconds, 0.0f);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds,
                                float repeatSeconds) {
  const Operation* op = resolve(*this, operation);
  if (op == nullptr) {
    return;
  }
  // A NaN due time would break the order of every pending call.
  if (std::isnan(delaySeconds) || std::isnan(repeatSeconds)) {
    Log::error("Timed call \"" + std::string(operation) +
               "\": its delay or repeat time is not a number");
    return;
  }
  Engine& engine = Engine::current();
  // Due in game time: a call made at 12.5 with a delay of 2 falls due at 14.5, and a time scale of
  // 0 holds it off.
  engine.timedCalls().schedule(*this, *op,
                               engine.clock().time() + static_cast<double>(delaySeconds),
                               repeatSeconds, engine.clock().frameCount());
}

void Component::CancelInvoke() {
  Engine::current().timedCalls().cancel(*this);
}

void Component::CancelInvoke(std::string_view operation) {
  if (class_ == nullptr) {
    return;
  }
  if (const Operation* op = class_->findOperation(operation)) {
    Engine::current().timedCalls().cancel(*this, *op);
  }
}

bool Component::IsInvoking(std::string_view operation) const {
  const Operation* op = class_ != nullptr ? class_->findOperation(operation) : nullptr;
  // A null operation asks about any pending call, as in IsInvoking() below, so an unknown name
  // must stop here.
  return op != nullptr && Engine::current().timedCalls().pending(*this, op);
}

bool Component::IsInvoking() const {
  return Engine::current().timedCalls().pending(*this, nullptr);
}

}  // namespace engine
