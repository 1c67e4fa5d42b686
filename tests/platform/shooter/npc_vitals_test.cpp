/*
 * Checks what damage does to a soldier: whether it turns on its attacker, when a backstab kills,
 * how a death is announced and how the body falls and goes. All tests send DamageInfo values
 * through NpcVitals::ApplyDamage and read the results from the soldier, its vitals and the scene.
 * The retarget rules come from a table in which each row first brings the soldier to a given
 * health and then applies one hit of 1. Game rules reach the vitals through ShooterHooks, which
 * the phase test fills with a tally of its own.
 */
#include "platform/shooter/npc_vitals.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "npc_test_support.h"
#include "platform/engine/ui/text.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/capsule_collider.h"

namespace engine::shooter {
namespace {

// A soldier with vitals, the player it knows and another soldier that may shoot it.
class VitalsTest : public NpcFixture {
 protected:
  // The members are initialized in the order they are declared below: the player first, because
  // both soldiers are given it, and the victim before its vitals. Keep that order when adding one.
  VitalsTest()
      : motor_(player({0, 0, -10})),
        victim_(soldier("Victim", {0, 0, 0}, 2, &motor_)),
        vitals_(victim_.gameObject().addComponent<NpcVitals>()),
        rival_(soldier("Rival", {5, 0, 0}, 1, &motor_)) {
    // A height of its own, so that a retarget test can tell that it was copied from this soldier.
    rival_.eyeHeight = 0.55f;
    frames(1);
  }

  // Pushes along +z unless a test changes the direction. A null attacker stands for damage from
  // nobody known.
  DamageInfo hit(float amount, GameObject* attacker, DamageKind kind = DamageKind::Bullet) const {
    DamageInfo damage;
    damage.amount = amount;
    damage.kind = kind;
    damage.attacker = attacker;
    damage.direction = {0, 0, 1};
    return damage;
  }
  GameObject* playerObject() const { return &motor_.gameObject(); }

  PlayerMotor& motor_;
  SoldierState& victim_;
  NpcVitals& vitals_;
  SoldierState& rival_;
};

// SameFactionSoldier is the victim's friend, which the retarget test makes for itself.
enum class Attacker { Player, Rival, SameFactionSoldier, Nobody };

struct RetargetCase {
  std::string name{};
  // Health just before the measured hit, out of 100. The player draws a response only below 65.
  float hitPointsBefore = 100;
  Attacker attacker = Attacker::Nobody;
  DamageKind kind = DamageKind::Bullet;
  bool alreadyDamaged = false;
  bool hunter = false;
  bool ignoreFriendlyFire = false;
  // Expected: empty, "player" or "rival".
  std::string retargets{};
};

void PrintTo(const RetargetCase& c, std::ostream* out) {
  *out << c.name;
}

class VitalsRetargetTest : public VitalsTest, public ::testing::WithParamInterface<RetargetCase> {};

// Points the victim at an earlier target with marker values, hits it once and checks that either
// all of its target fields changed together or none did.
TEST_P(VitalsRetargetTest, RetargetsAsTheRulesSay) {
  const RetargetCase& c = GetParam();
  SoldierState& friendOfVictim = soldier("Friend", {3, 0, 0}, 2, &motor_);
  victim_.damaged = c.alreadyDamaged;
  victim_.huntPlayer = c.hunter;
  victim_.ignoreFriendlyFire = c.ignoreFriendlyFire;
  // Initial hit points are 100; the soldier has already lost some.
  vitals_.ApplyDamage(hit(100 - c.hitPointsBefore, nullptr));
  // Set again after the preparing hit, so the measured one starts from the row's value whatever
  // the first hit did to the flag.
  victim_.damaged = c.alreadyDamaged;
  GameObject& earlier = object("Earlier", {40, 0, 0});
  victim_.target = &earlier;
  victim_.targetEyeHeight = -1;
  victim_.TargetAIComponent = &friendOfVictim;
  // Half a second passes, so the attack time checked below can only come from the second hit and
  // not from the first.
  frames(30);

  GameObject* attacker = c.attacker == Attacker::Player               ? playerObject()
                         : c.attacker == Attacker::Rival              ? &rival_.gameObject()
                         : c.attacker == Attacker::SameFactionSoldier ? &friendOfVictim.gameObject()
                                                                      : nullptr;
  vitals_.ApplyDamage(hit(1, attacker, c.kind));

  EXPECT_FLOAT_EQ(victim_.attackedTime, Time::time());
  EXPECT_FLOAT_EQ(vitals_.hitPoints, c.hitPointsBefore - 1);
  if (c.retargets == "player") {
    // The player has no SoldierState, so the soldier handle must be emptied. Left alone, it would
    // still name the friend.
    EXPECT_EQ(victim_.target.get(), playerObject());
    EXPECT_FLOAT_EQ(victim_.targetEyeHeight, playerAimHeight(motor_));
    EXPECT_FALSE(victim_.TargetAIComponent);
    EXPECT_TRUE(victim_.playerAttacked);
    EXPECT_TRUE(victim_.damaged);
  } else if (c.retargets == "rival") {
    EXPECT_EQ(victim_.target.get(), &rival_.gameObject());
    EXPECT_EQ(victim_.TargetAIComponent.get(), &rival_);
    EXPECT_FLOAT_EQ(victim_.targetEyeHeight, 0.55f);
    EXPECT_FALSE(victim_.playerAttacked);
    EXPECT_TRUE(victim_.damaged);
  } else {
    // The hit still costs health and sets the attack time; only the choice of target is left
    // alone.
    EXPECT_EQ(victim_.target.get(), &earlier);
    EXPECT_EQ(victim_.TargetAIComponent.get(), &friendOfVictim);
    EXPECT_FLOAT_EQ(victim_.targetEyeHeight, -1);
    EXPECT_FALSE(victim_.playerAttacked);
    EXPECT_EQ(victim_.damaged, c.alreadyDamaged);
  }
}

// Rows without retargets expect the earlier target to stay. For the player's bullet 64 is enough
// to respond and 65 is not. Explosions do not turn the soldier on anyone, while melee counts like
// a bullet. Ignoring friendly fire shields the player alone: a soldier of another faction still
// becomes the target. A soldier already damaged, or one hunting the player, keeps its target.
INSTANTIATE_TEST_SUITE_P(
    Cases, VitalsRetargetTest,
    ::testing::Values(
        RetargetCase{.name = "PlayerBelowThreshold",
                     .hitPointsBefore = 64,
                     .attacker = Attacker::Player,
                     .retargets = "player"},
        RetargetCase{
            .name = "PlayerAtThreshold", .hitPointsBefore = 65, .attacker = Attacker::Player},
        RetargetCase{
            .name = "PlayerAtFullHealth", .hitPointsBefore = 100, .attacker = Attacker::Player},
        RetargetCase{.name = "PlayerExplosion",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::Player,
                     .kind = DamageKind::Explosion},
        RetargetCase{.name = "PlayerMelee",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::Player,
                     .kind = DamageKind::Melee,
                     .retargets = "player"},
        RetargetCase{.name = "PlayerIgnoredAsFriendlyFire",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::Player,
                     .ignoreFriendlyFire = true},
        RetargetCase{.name = "AlreadyDamaged",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::Player,
                     .alreadyDamaged = true},
        RetargetCase{
            .name = "Hunter", .hitPointsBefore = 40, .attacker = Attacker::Player, .hunter = true},
        RetargetCase{
            .name = "UnknownAttacker", .hitPointsBefore = 40, .attacker = Attacker::Nobody},
        RetargetCase{.name = "SoldierOfAnotherFaction",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::Rival,
                     .retargets = "rival"},
        RetargetCase{.name = "SoldierOfAnotherFactionIgnoringFriendlyFire",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::Rival,
                     .ignoreFriendlyFire = true,
                     .retargets = "rival"},
        RetargetCase{.name = "SoldierOfAnotherFactionExplosion",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::Rival,
                     .kind = DamageKind::Explosion},
        RetargetCase{.name = "SoldierOfTheSameFaction",
                     .hitPointsBefore = 40,
                     .attacker = Attacker::SameFactionSoldier}),
    [](const ::testing::TestParamInfo<RetargetCase>& p) { return p.param.name; });

TEST_F(VitalsTest, TheThresholdReadsTheHitPointsBeforeTheHit) {
  // From 66 a hit of 10 leaves 56, but the hit points before it were not below 65.
  vitals_.ApplyDamage(hit(34, nullptr));
  vitals_.ApplyDamage(hit(10, playerObject()));
  EXPECT_FALSE(victim_.damaged);
  // The hit points before this hit are 56, below 65, so now the soldier responds.
  vitals_.ApplyDamage(hit(1, playerObject()));
  EXPECT_TRUE(victim_.damaged);
  EXPECT_FLOAT_EQ(vitals_.initialHitPoints(), 100);
}

TEST_F(VitalsTest, AttackerInsideThePlayerCountsAsThePlayer) {
  // The player object the soldier knows may be the root or a part of the player's hierarchy.
  GameObject& body = playerObject()->addChild("Body");
  victim_.setPlayer(&body);
  // Below the threshold of 65, so that only the question of who attacked is left to decide.
  vitals_.hitPoints = 50;
  vitals_.ApplyDamage(hit(1, playerObject()));
  EXPECT_TRUE(victim_.playerAttacked);
  // The target is the object the soldier knows as the player, not the one named as attacker.
  EXPECT_EQ(victim_.target.get(), &body);
}

// The kill needs the player, melee and a position behind the soldier together. The first hit lacks
// the player and the second lacks melee. Three hits of 5 would leave 85 of 100, so the last one
// does not kill by hit points.
TEST_F(VitalsTest, ABackstabFromThePlayerKills) {
  victim_.playerIsBehind = true;
  vitals_.ApplyDamage(hit(5, &rival_.gameObject(), DamageKind::Melee));
  EXPECT_FALSE(vitals_.isDead());
  vitals_.ApplyDamage(hit(5, playerObject(), DamageKind::Bullet));
  EXPECT_FALSE(vitals_.isDead());
  vitals_.ApplyDamage(hit(5, playerObject(), DamageKind::Melee));
  EXPECT_TRUE(vitals_.isDead());
}

// Stand-in for the game's kill tally and phase rule, as the game installs it.
struct GameTally {
  int phaseKills = 0;
  int tally = 0;
  // Appears only in the text; the phase itself ends by deathRange.
  int announced = 8;
  int calls = 0;

  void install() {
    // The hook keeps a pointer to this object, so the tally must outlive any death that happens
    // while it is installed.
    ShooterHooks::current().enemyDied = [this](NpcVitals& dead) {
      ++calls;
      if (!dead.isEnemy) {
        return;
      }
      if (!dead.factionWarAgent) {
        ++phaseKills;
        tally = phaseKills;
        const std::string text = std::to_string(tally) + "/" + std::to_string(announced);
        for (Handle<Text>* shown : {&dead.killTallyText1, &dead.killTallyText2}) {
          if (Text* t = shown->get()) {
            t->setText(text);
          }
        }
      }
      // An agent skips the count but still gets here, and is compared with the kills so far. With
      // a range of 3, the third counted kill is the first to pass.
      if (dead.deathRange <= phaseKills) {
        if (GameObject* cleared = dead.phaseClearedObject.get()) {
          cleared->setActive(true);
        }
        if (GameObject* spawn = dead.factionSpawnObject.get();
            spawn != nullptr && dead.factionWar) {
          spawn->setActive(false);
        }
        // The next phase counts from 1 again. The shown text stays at 3/8 until another enemy
        // dies.
        phaseKills = 0;
        dead.isEnemy = false;
      }
    };
  }
};

TEST_F(VitalsTest, DeathRunsOnceAndTheGameCountsThePhase) {
  GameTally game;
  game.install();
  GameObject& phase2 = object("Phase2", {0, 0, 0});
  phase2.setActive(false);
  GameObject& factionSpawn = object("FactionSpawn", {0, 0, 0});
  Text& tally1 = object("Tally1", {0, 0, 0}).addComponent<Text>();
  Text& tally2 = object("Tally2", {0, 0, 0}).addComponent<Text>();
  // Each enemy shares the same two texts and the same phase objects, so any of them can be the one
  // that ends the phase.
  auto enemy = [&](const std::string& name, std::int32_t range, bool agent) -> NpcVitals& {
    NpcVitals& v = soldier(name, {0, 0, 0}, 2).gameObject().addComponent<NpcVitals>();
    v.isEnemy = true;
    v.deathRange = range;
    v.factionWarAgent = agent;
    v.factionWar = true;
    v.killTallyText1 = &tally1;
    v.killTallyText2 = &tally2;
    v.phaseClearedObject = &phase2;
    v.factionSpawnObject = &factionSpawn;
    return v;
  };
  std::vector<NpcVitals*> phase1;
  for (int i = 0; i < 4; ++i) {
    phase1.push_back(&enemy("Enemy" + std::to_string(i), 3, false));
  }
  NpcVitals& agent = enemy("Agent", 3, true);
  int deathEvents = 0;
  // With no calls counted yet, the listener proves that onDeath fires before the hook.
  phase1[0]->onDeath.addListener([&] {
    ++deathEvents;
    EXPECT_EQ(game.calls, 0) << "the framework's event fires before the game's rule";
  });

  // Overkill and hits on the dead count once.
  phase1[0]->ApplyDamage(hit(250, playerObject()));
  phase1[0]->ApplyDamage(hit(50, playerObject()));
  EXPECT_EQ(deathEvents, 1);
  EXPECT_EQ(game.calls, 1);
  EXPECT_EQ(tally1.text(), "1/8");

  // A faction-war agent counts nothing.
  agent.ApplyDamage(hit(100, playerObject()));
  // The hook ran for the agent too, but the count and the text stay where the first enemy left
  // them.
  EXPECT_EQ(game.calls, 2);
  EXPECT_EQ(game.phaseKills, 1);
  EXPECT_EQ(tally2.text(), "1/8");

  phase1[1]->ApplyDamage(hit(100, playerObject()));
  EXPECT_FALSE(phase2.activeSelf());
  // The third counted kill reaches the range of 3: the next phase opens, the faction spawn closes
  // and the dead soldier stops being an enemy.
  phase1[2]->ApplyDamage(hit(100, playerObject()));
  EXPECT_EQ(tally1.text(), "3/8");
  EXPECT_TRUE(phase2.activeSelf());
  EXPECT_FALSE(factionSpawn.activeSelf());
  EXPECT_FALSE(phase1[2]->isEnemy);

  phase1[3]->ApplyDamage(hit(100, playerObject()));
  EXPECT_EQ(tally1.text(), "1/8");
  EXPECT_EQ(tally2.text(), "1/8");
  // Four enemies and the agent, one call each; the second hit on the first enemy added none.
  EXPECT_EQ(game.calls, 5);
}

TEST_F(VitalsTest, DeathStopsTheSoldierAndRemovesTheBody) {
  auto& capsule = victim_.gameObject().addComponent<physics::CapsuleCollider>();
  NavMeshAgent& agent = victim_.gameObject().addComponent<NavMeshAgent>();
  victim_.agent = &agent;
  int ticks = 0;
  // The counter is passed as a parameter and not captured. Parameters live in the coroutine frame,
  // while captures belong to the temporary lambda, which is gone after this statement.
  victim_.StartCoroutine([](int& count) -> Routine {
    for (;;) {
      ++count;
      co_await NextFrame{};
    }
  }(ticks));
  vitals_.bodyRemoveDelay = 2;
  vitals_.fallTime = 0.5f;
  // Lets the coroutine begin and the components start before the death stops them.
  frames(2);
  ASSERT_TRUE(roster_->contains(victim_));

  DamageInfo killing = hit(120, playerObject());
  killing.direction = {1, 0, 0};
  vitals_.ApplyDamage(killing);
  const int ticksAtDeath = ticks;
  EXPECT_TRUE(vitals_.isDead());
  // The soldier leaves the roster within ApplyDamage; no frame has run since the hit.
  EXPECT_FALSE(roster_->contains(victim_));
  EXPECT_FALSE(victim_.enabled());
  EXPECT_FALSE(agent.enabled());
  EXPECT_TRUE(agent.isStopped());
  EXPECT_FALSE(capsule.enabled());

  // Half of the fall time. An even fall would stand at 45 degrees here; the wide limits leave room
  // for one that speeds up or slows down.
  seconds(0.25);
  EXPECT_EQ(ticks, ticksAtDeath);
  const float midway = Vector3::Angle(victim_.transform().up(), Vector3::up());
  EXPECT_GT(midway, 5.0f);
  EXPECT_LT(midway, 60.0f);
  seconds(0.5);
  // Toppled the way the killing shot pushed.
  EXPECT_LT(Vector3::Distance(victim_.transform().up(), {1, 0, 0}), 1e-4f);
  // 1.75 s after the death, still short of the removal delay of 2 s.
  seconds(1.0);
  EXPECT_FALSE(victim_.gameObject().isDestroyed());
  // A handle becomes empty when its object is destroyed. The fixture's references to the victim
  // and its vitals must not be used after the wait below, which ends 2.75 s after the death.
  Handle<GameObject> body = &victim_.gameObject();
  seconds(1.0);
  EXPECT_FALSE(body);
}

}  // namespace
}  // namespace engine::shooter
