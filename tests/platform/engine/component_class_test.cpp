/*
 * Checks how C++ component classes describe their fields and operations to ComponentRegistry, and
 * how later code uses that description. Each small class below declares one situation:
 * inheritance, a repeated name, or two classes with one name. The registry is a single instance
 * shared by all tests, so a class registered in one stays known in the next, and tests add what
 * they need themselves. The last test uses the registered fields to report references that were
 * never set.
 */
#include "platform/engine/component_class.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_file/field_codec.h"

namespace engine {
namespace {

// Base class for several cases. `alerts` is left unregistered, so it must not show up among the
// fields.
class Sentry : public Component {
 public:
  ENGINE_CLASS(Sentry) {
    c.field(ENGINE_MEMBER(range)).field(ENGINE_MEMBER(post)).operation(ENGINE_MEMBER(Alert));
  }
  void Alert() { ++alerts; }
  float range = 0;
  Handle<GameObject> post;
  int alerts = 0;
};

// Inherits every field and operation of Sentry and adds its own.
class Sniper final : public Sentry {
 public:
  ENGINE_CLASS(Sniper) {
    c.inherit<Sentry>().field(ENGINE_MEMBER(scope_)).operation(ENGINE_MEMBER(Aim));
  }
  void Aim() { ++aims; }
  int aims = 0;

 private:
  int scope_ = 0;
};

// Lists the same member twice, which must be refused at registration.
class TwiceField final : public Component {
 public:
  ENGINE_CLASS(TwiceField) { c.field(ENGINE_MEMBER(speed)).field(ENGINE_MEMBER(speed)); }
  float speed = 0;
};

class TwiceOperation final : public Component {
 public:
  // Two different methods under one name: the clash is decided by the name and not by the function
  // behind it.
  ENGINE_CLASS(TwiceOperation) {
    c.operation(ENGINE_MEMBER(Go)).operation("Go", &TwiceOperation::Stop);
  }
  void Go() {}
  void Stop() {}
};

// Re-declares a field it already inherits.
class Shadowing final : public Sentry {
 public:
  // The C++ member is called `reach`, but it is registered as "range", which Sentry has already
  // brought in.
  ENGINE_CLASS(Shadowing) { c.inherit<Sentry>().field("range", &Shadowing::reach); }
  float reach = 0;
};

namespace first {
// Shares its unqualified name with the class in the next namespace. The registry knows classes by
// that name alone, so the two collide.
class Twin final : public Component {
 public:
  ENGINE_CLASS(Twin) {}
};
}  // namespace first
namespace second {
class Twin final : public Component {
 public:
  ENGINE_CLASS(Twin) {}
};
}  // namespace second

// Keeps the order of registration, which the tests compare too: base fields come before derived
// ones.
std::vector<std::string> fieldNames(const ComponentClass& componentClass) {
  std::vector<std::string> names;
  for (const FieldInfo& field : componentClass.fields()) {
    names.push_back(field.name);
  }
  return names;
}

std::vector<std::string> operationNames(const ComponentClass& componentClass) {
  std::vector<std::string> names;
  for (const Operation& operation : componentClass.operations()) {
    names.push_back(operation.name);
  }
  return names;
}

// Tries to register T and returns the error text. The fixed "no error" makes an exception that
// never came show up as a plain string mismatch.
template <class T>
std::string registrationError() {
  try {
    ComponentRegistry::instance().add<T>();
  } catch (const ClassRegistrationError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ComponentClassTest, ADerivedClassHasItsBasesFieldsAndOperationsFirst) {
  ComponentRegistry::instance().add<Sniper>();
  const ComponentClass* sniper = ComponentRegistry::instance().find("Sniper");
  ASSERT_NE(sniper, nullptr);
  // The private member's trailing underscore is not part of the name.
  EXPECT_EQ(fieldNames(*sniper), (std::vector<std::string>{"range", "post", "scope"}));
  EXPECT_EQ(operationNames(*sniper), (std::vector<std::string>{"Alert", "Aim"}));
  EXPECT_TRUE(sniper->creatable());

  Engine engine;
  Sniper& one = engine.scenes().replaceWithEmpty("t").createRoot("sniper").addComponent<Sniper>();
  // Alert belongs to the base class but is found and called through the derived one, on a Sniper
  // object.
  sniper->findOperation("Alert")->call(one, {});
  sniper->findOperation("Aim")->call(one, {});
  EXPECT_EQ(one.alerts, 1);
  EXPECT_EQ(one.aims, 1);
  // The base's own class stays without the derived class's members.
  ComponentRegistry::instance().add<Sentry>();
  // Inheriting copies the base's entries into the derived class, so Sentry's own list must still
  // have two fields and no "scope".
  EXPECT_EQ(fieldNames(*ComponentRegistry::instance().find("Sentry")),
            (std::vector<std::string>{"range", "post"}));
}

TEST(ComponentClassTest, RegisteringAClassAgainChangesNothing) {
  ComponentRegistry::instance().add<Sentry>();
  const ComponentClass* before = ComponentRegistry::instance().find("Sentry");
  // The same class is named twice in one call, after it was already registered. The pointer taken
  // earlier must stay valid and the fields must not double.
  ComponentRegistry::instance().add<Sentry, Sentry>();
  EXPECT_EQ(ComponentRegistry::instance().find("Sentry"), before);
  EXPECT_EQ(before->fields().size(), 2u);
}

TEST(ComponentClassTest, ANameDeclaredTwiceStopsTheRegistrationNamingClassAndMember) {
  struct Case {
    std::string error;
    std::string expected;
    const char* className;
  };
  // All three registrations are tried while this array is built, so the lookups in the loop run
  // after every failure.
  const std::array<Case, 3> cases{{
      {registrationError<TwiceField>(),
       "Component class TwiceField: field \"speed\" is declared twice", "TwiceField"},
      {registrationError<TwiceOperation>(),
       "Component class TwiceOperation: operation \"Go\" is declared twice", "TwiceOperation"},
      {registrationError<Shadowing>(),
       "Component class Shadowing: field \"range\" is declared twice", "Shadowing"},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(c.error, c.expected);
    // A class that failed stays out of the registry, and fails the same way again.
    EXPECT_EQ(ComponentRegistry::instance().find(c.className), nullptr) << c.className;
  }
  // A second attempt must give the same error, so a failed one leaves no half-built class behind.
  EXPECT_EQ(registrationError<TwiceField>(), cases[0].expected);
}

TEST(ComponentClassTest, TwoClassesOfTheSameNameAreAnError) {
  ComponentRegistry::instance().add<first::Twin>();
  EXPECT_EQ(registrationError<second::Twin>(),
            "Component class Twin is declared by two C++ classes");
  // The first class keeps the name. The failed second registration must not replace it.
  EXPECT_EQ(ComponentRegistry::instance().find("Twin"), &classOf<first::Twin>());
}

// Has one member for each way to hold references: single, fixed array and vector, plus a plain
// number.
class Lookout final : public Component {
 public:
  ENGINE_CLASS(Lookout) {
    c.field(ENGINE_MEMBER(tower))
        .field(ENGINE_MEMBER(flags))
        .field(ENGINE_MEMBER(guards))
        .field(ENGINE_MEMBER(radio))
        .field(ENGINE_MEMBER(watches));
  }
  Handle<GameObject> tower;
  std::array<Handle<GameObject>, 2> flags;
  std::vector<Handle<Sentry>> guards;
  Handle<GameObject> radio;
  int watches = 0;  // not a reference, never reported
};

TEST(ComponentClassTest, UnsetReferencesAreReportedFromTheRegisteredFields) {
  Log::setEcho(false);
  Log::clear();
  ComponentRegistry::instance().add<Sentry, Lookout>();
  Engine engine;
  Scene& scene = engine.scenes().replaceWithEmpty("t");
  GameObject& post = scene.createRoot("Post");
  Lookout& lookout = post.addComponent<Lookout>();
  lookout.radio = &post;
  lookout.flags[0] = &post;  // one of two set: the array still counts as unset
  // One set entry is enough for the vector to count as set, so `guards` must not be in the
  // message.
  lookout.guards.push_back(&post.addComponent<Sentry>());

  reportUnsetReferences(lookout);
  // All unset fields share one line, in the order they were registered: tower, then flags.
  ASSERT_EQ(Log::lines().size(), 1u);
  EXPECT_EQ(Log::lines()[0].text,
            "Lookout on /Post: no reference set for tower, flags; the steps that use them are "
            "skipped");

  Log::clear();
  lookout.tower = &post;
  lookout.flags[1] = &post;
  reportUnsetReferences(lookout);
  EXPECT_TRUE(Log::lines().empty());
}

}  // namespace
}  // namespace engine
