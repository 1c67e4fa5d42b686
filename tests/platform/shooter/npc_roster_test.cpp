/*
 * Checks how NpcRoster chooses a target for a soldier, keeps its list and passes on a group move
 * order. A table drives one parameterized body: it builds a row's scene, fills the caller's target
 * fields with marker values, runs findClosestTarget and reads the same fields back, because the
 * search reports through the caller. The plain tests after it cover what one search cannot show,
 * such as moves and list changes between searches. NpcFixture's soldier() lists a soldier at once,
 * while object() with addComponent leaves that to the soldier's own start in the next frame.
 */
#include "platform/shooter/npc_roster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "npc_test_support.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/shooter/soldier_state.h"

namespace engine::shooter {
namespace {

// How a listed soldier is out of the fight, if it is.
enum class Out { No, Destroyed, Disabled, Inactive };

// One of the other soldiers of a row. They are listed in the order written, which decides ties.
struct Listed {
  std::int32_t faction;
  Vector3 position;
  Out out = Out::No;
};

// What the search must leave in the caller: the player, the soldier at SearchCase::index, or the
// fields exactly as they were.
enum class Pick { Player, Soldier, Nothing };

// One search by a soldier at the origin: the other listed soldiers, the player (on the -z axis,
// or absent at a negative distance), and what must be chosen.
struct SearchCase {
  // Becomes part of the gtest test name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  std::string name{};
  std::int32_t faction = 1;
  std::vector<Listed> others{};
  // Negative means that no player is made at all; 0 is a real player standing on the caller's
  // spot.
  float playerDistance = -1;
  Stance stance = Stance::Standing;
  bool hunter = false;
  // Spares a crouching player the shortened range but not a prone one: with range 30, a heard
  // player is found crouching at 13 and missed prone at 9.1.
  bool heardPlayer = false;
  Pick pick = Pick::Nothing;
  // Counts from 0 in others and is read only when pick is Soldier.
  std::size_t index = 0;
  // A target must be nearer than this, not at it. The sneaking distances in the table are worked
  // out for the default of 30.
  float range = 30;
};

// gtest finds this by argument-dependent lookup and prints the row's name in a failure instead of
// its raw bytes.
void PrintTo(const SearchCase& c, std::ostream* out) {
  *out << c.name;
}

class RosterSearchTest : public NpcFixture, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(RosterSearchTest, ChoosesAsTheRulesSay) {
  const SearchCase& c = GetParam();
  PlayerMotor* motor = nullptr;
  // The player comes first because soldier() hands it to the caller on creation. The test is >= 0
  // so that a distance of 0 still makes a player.
  if (c.playerDistance >= 0) {
    motor = &player({0, 0, -c.playerDistance});
    takeStance(*motor, c.stance);
  }
  // With no player in the row motor is null, and soldier() then leaves the caller knowing none.
  SoldierState& caller = soldier("Caller", {0, 0, 0}, c.faction, motor);
  caller.huntPlayer = c.hunter;
  caller.heardPlayer = c.heardPlayer;
  std::vector<SoldierState*> others;
  for (std::size_t i = 0; i < c.others.size(); ++i) {
    others.push_back(
        &soldier("Other" + std::to_string(i), c.others[i].position, c.others[i].faction));
    // Gives each soldier its own eye height, 0.5, 0.6, 0.7 and so on, so that a height copied from
    // the wrong soldier shows up.
    others.back()->eyeHeight = 0.5f + 0.1f * static_cast<float>(i);
  }
  // Runs after all soldiers are listed, so that the places in others and the order of the list
  // agree with the row. A destroyed soldier's pointer stays in others, so a row must not name that
  // soldier as its pick.
  for (std::size_t i = 0; i < c.others.size(); ++i) {
    switch (c.others[i].out) {
      case Out::Destroyed:
        Destroy(others[i]->gameObject());
        break;
      case Out::Disabled:
        others[i]->setEnabled(false);
        break;
      case Out::Inactive:
        others[i]->gameObject().setActive(false);
        break;
      case Out::No:
        break;
    }
  }
  // Destruction takes effect in this frame. The soldiers also start in it, which does not list
  // them a second time.
  frames(1);
  // What the soldier aimed at before the search.
  GameObject& before = object("Before", {50, 0, 50});
  // Added after the frame and not through soldier(), so it has neither started nor been listed,
  // and the search cannot choose it.
  SoldierState& beforeSoldier = before.addComponent<SoldierState>();
  caller.target = &before;
  caller.TargetAIComponent = &beforeSoldier;
  // The height of -1 and the position below are markers that no result of the table produces, so a
  // field the search left alone can be told from one it wrote.
  caller.targetEyeHeight = -1;
  caller.lastVisibleTargetPosition = {9, 9, 9};
  // The body settles on its ground; the distances of the table are measured from here.
  if (motor != nullptr) {
    motor->transform().setPosition({0, 0, -c.playerDistance});
  }

  roster_->findClosestTarget(caller.gameObject(), caller, caller.transform().position(), c.range,
                             c.faction);

  switch (c.pick) {
    case Pick::Player:
      // A row that picks the player must give a distance, since motor is null otherwise. The
      // soldier handle is emptied because the player has no SoldierState to point at, and the last
      // visible position keeps its marker: the search fills it in for soldiers only.
      EXPECT_EQ(caller.target.get(), &motor->gameObject());
      EXPECT_FLOAT_EQ(caller.targetEyeHeight, playerAimHeight(*motor));
      EXPECT_FALSE(caller.TargetAIComponent);
      EXPECT_EQ(caller.lastVisibleTargetPosition, (Vector3{9, 9, 9}));
      break;
    case Pick::Soldier: {
      // at() throws on an index outside the row's soldiers, so a mistyped row fails instead of
      // reading past the end.
      SoldierState& chosen = *others.at(c.index);
      EXPECT_EQ(caller.target.get(), &chosen.gameObject()) << caller.target->name();
      EXPECT_EQ(caller.TargetAIComponent.get(), &chosen);
      EXPECT_FLOAT_EQ(caller.targetEyeHeight, chosen.eyeHeight);
      // In the first row the soldier at index 2 stands at x = 4 with an eye height of 0.7, so the
      // expected point is (4, 0.7, 0).
      const Vector3 eye = chosen.transform().position() + Vector3::up() * chosen.eyeHeight;
      EXPECT_EQ(caller.lastVisibleTargetPosition, eye);
      break;
    }
    case Pick::Nothing:
      // A search that finds nothing clears nothing. Code that must tell an empty result from an
      // old target has to reset the fields first, as searchAll does further down.
      EXPECT_EQ(caller.target.get(), &before);
      EXPECT_EQ(caller.TargetAIComponent.get(), &beforeSoldier);
      EXPECT_FLOAT_EQ(caller.targetEyeHeight, -1);
      EXPECT_EQ(caller.lastVisibleTargetPosition, (Vector3{9, 9, 9}));
      break;
  }
}

// In the rows about soldiers out of the fight, the one at 2 would win on distance alone, so
// choosing the one at 4 proves it was passed over.
const Vector3 kAt2{2, 0, 0};
const Vector3 kAt4{4, 0, 0};

// A row without a pick expects Nothing. In the first row the soldier at 1 shares the caller's
// faction, which leaves 5 and 4, and index 2 wins with 4. Limits are strict: with range 30 a
// soldier at 29.9 is found and one at 30 is not. The player must be strictly nearer than the best
// soldier, so at 10 against 10 the soldier is taken. The sneaking rows stand 0.1 to either side of
// 12 and 9. A hunter ignores range, stance and nearer soldiers as long as it knows a player.
INSTANTIATE_TEST_SUITE_P(
    Cases, RosterSearchTest,
    ::testing::Values(
        // Factions.
        SearchCase{.name = "Faction1TakesTheNearestOf2And3",
                   .faction = 1,
                   .others = {{1, {1, 0, 0}}, {2, {5, 0, 0}}, {3, kAt4}},
                   .pick = Pick::Soldier,
                   .index = 2},
        SearchCase{.name = "Faction2TakesThe1And3",
                   .faction = 2,
                   .others = {{2, {1, 0, 0}}, {3, {7, 0, 0}}, {1, {6, 0, 0}}},
                   .pick = Pick::Soldier,
                   .index = 2},
        SearchCase{.name = "Faction3TakesAllBut3",
                   .faction = 3,
                   .others = {{3, {1, 0, 0}}, {1, {9, 0, 0}}, {2, {8, 0, 0}}},
                   .pick = Pick::Soldier,
                   .index = 2},
        SearchCase{.name = "Faction3TakesFaction1",
                   .faction = 3,
                   .others = {{3, {1, 0, 0}}, {1, {9, 0, 0}}},
                   .pick = Pick::Soldier,
                   .index = 1},
        SearchCase{.name = "AnotherFactionTakesNoSoldierButThePlayer",
                   .faction = 4,
                   .others = {{1, {1, 0, 0}}, {2, kAt2}, {3, {3, 0, 0}}},
                   .playerDistance = 5,
                   .pick = Pick::Player},
        SearchCase{.name = "Faction0TakesNoSoldier",
                   .faction = 0,
                   .others = {{1, {1, 0, 0}}, {2, kAt2}, {3, {3, 0, 0}}}},
        // Ranges.
        SearchCase{.name = "SoldierBeyondTheRange", .faction = 1, .others = {{2, {31, 0, 0}}}},
        SearchCase{
            .name = "SoldierAtTheRangeIsNotBelowIt", .faction = 1, .others = {{2, {30, 0, 0}}}},
        SearchCase{.name = "SoldierJustInsideTheRange",
                   .faction = 1,
                   .others = {{2, {29.9f, 0, 0}}},
                   .pick = Pick::Soldier,
                   .index = 0},
        SearchCase{.name = "ZeroRangeFindsNothing",
                   .faction = 2,
                   .others = {{1, {0, 0, 0}}},
                   .playerDistance = 0,
                   .range = 0},
        // Equal distances: the earlier listed soldier stays.
        SearchCase{.name = "EqualDistancesEarlierWins",
                   .faction = 1,
                   .others = {{2, {5, 0, 0}}, {3, {0, 0, 5}}},
                   .pick = Pick::Soldier,
                   .index = 0},
        SearchCase{.name = "EqualDistancesEarlierWinsOtherOrder",
                   .faction = 1,
                   .others = {{3, {0, 0, 5}}, {2, {-5, 0, 0}}, {2, {0, 5, 0}}},
                   .pick = Pick::Soldier,
                   .index = 0},
        SearchCase{.name = "DestroyedEntryIsSkipped",
                   .faction = 1,
                   .others = {{2, kAt2, Out::Destroyed}, {2, kAt4}},
                   .pick = Pick::Soldier,
                   .index = 1},
        // A soldier out of the fight would only be dropped by the sight test: it must not hide
        // the one behind it.
        SearchCase{.name = "DisabledSoldierIsPassedOver",
                   .faction = 1,
                   .others = {{2, kAt2, Out::Disabled}, {2, kAt4}},
                   .pick = Pick::Soldier,
                   .index = 1},
        SearchCase{.name = "SoldierOnAnInactiveObjectIsPassedOver",
                   .faction = 2,
                   .others = {{1, kAt2, Out::Inactive}, {3, kAt4}},
                   .pick = Pick::Soldier,
                   .index = 1},
        SearchCase{.name = "OnlyDisabledSoldiersInRangeGiveNothing",
                   .faction = 1,
                   .others = {{2, kAt2, Out::Disabled}, {3, kAt4, Out::Inactive}},
                   .pick = Pick::Nothing},
        // The player.
        SearchCase{.name = "PlayerNearerThanSoldiers",
                   .faction = 2,
                   .others = {{1, {12, 0, 0}}},
                   .playerDistance = 10,
                   .pick = Pick::Player},
        SearchCase{.name = "SoldierNearerThanPlayer",
                   .faction = 2,
                   .others = {{1, {8, 0, 0}}},
                   .playerDistance = 10,
                   .pick = Pick::Soldier,
                   .index = 0},
        SearchCase{.name = "PlayerAsNearAsTheBestSoldierLoses",
                   .faction = 3,
                   .others = {{1, {10, 0, 0}}},
                   .playerDistance = 10,
                   .pick = Pick::Soldier,
                   .index = 0},
        SearchCase{.name = "Faction1NeverTakesThePlayer", .faction = 1, .playerDistance = 3},
        SearchCase{.name = "PlayerBeyondTheRange", .faction = 2, .playerDistance = 30},
        // Sneaking: crouching is 0.4 of the range (12), prone 0.4 x 0.75 of it (9).
        SearchCase{.name = "CrouchingPlayerWithinSneakRange",
                   .faction = 2,
                   .playerDistance = 11.9f,
                   .stance = Stance::Crouching,
                   .pick = Pick::Player},
        SearchCase{.name = "CrouchingPlayerBeyondSneakRange",
                   .faction = 2,
                   .playerDistance = 12.1f,
                   .stance = Stance::Crouching},
        SearchCase{.name = "CrouchingPlayerBeyondSneakRangeLosesToASoldier",
                   .faction = 2,
                   .others = {{3, {20, 0, 0}}},
                   .playerDistance = 13,
                   .stance = Stance::Crouching,
                   .pick = Pick::Soldier,
                   .index = 0},
        SearchCase{.name = "CrouchingPlayerWhoWasHeardKeepsTheFullRange",
                   .faction = 2,
                   .playerDistance = 13,
                   .stance = Stance::Crouching,
                   .heardPlayer = true,
                   .pick = Pick::Player},
        SearchCase{.name = "PronePlayerWithinSneakRange",
                   .faction = 2,
                   .playerDistance = 8.9f,
                   .stance = Stance::Prone,
                   .pick = Pick::Player},
        SearchCase{.name = "PronePlayerBeyondSneakRange",
                   .faction = 2,
                   .playerDistance = 9.1f,
                   .stance = Stance::Prone},
        SearchCase{.name = "PronePlayerWhoWasHeardStillSneaks",
                   .faction = 2,
                   .playerDistance = 9.1f,
                   .stance = Stance::Prone,
                   .heardPlayer = true},
        // Hunters.
        SearchCase{.name = "HunterTakesThePlayerAnywhere",
                   .faction = 2,
                   .others = {{1, kAt2}},
                   .playerDistance = 500,
                   .stance = Stance::Prone,
                   .hunter = true,
                   .pick = Pick::Player},
        SearchCase{.name = "HunterOfFaction1TakesThePlayer",
                   .faction = 1,
                   .others = {{2, kAt2}},
                   .playerDistance = 40,
                   .hunter = true,
                   .pick = Pick::Player},
        SearchCase{.name = "HunterWithoutAPlayerTakesASoldier",
                   .faction = 2,
                   .others = {{1, kAt2}},
                   .hunter = true,
                   .pick = Pick::Soldier,
                   .index = 0}),
    [](const ::testing::TestParamInfo<SearchCase>& p) { return p.param.name; });

using RosterTest = NpcFixture;

TEST_F(RosterTest, TheCallerIsNeverItsOwnTarget) {
  // Asked with a faction that would take its own, the caller still skips itself.
  SoldierState& caller = soldier("Caller", {0, 0, 0}, 2);
  SoldierState& far = soldier("Far", {6, 0, 0}, 2);
  // The faction passed here decides, not the caller's own. Asking as 1 makes both soldiers
  // acceptable, and the caller at distance 0 would beat the one at 6 if it were not skipped by
  // identity.
  roster_->findClosestTarget(caller.gameObject(), caller, {0, 0, 0}, 30, 1);
  EXPECT_EQ(caller.TargetAIComponent.get(), &far);
}

// No frame runs between the moves and the searches, so each search has to work from the positions
// at the moment of the call.
TEST_F(RosterTest, SearchSeesSoldiersWhereTheyAreNow) {
  SoldierState& caller = soldier("Caller", {0, 0, 0}, 1);
  SoldierState& a = soldier("A", {3, 0, 0}, 2);
  SoldierState& b = soldier("B", {8, 0, 0}, 2);
  roster_->findClosestTarget(caller.gameObject(), caller, {0, 0, 0}, 30, 1);
  EXPECT_EQ(caller.TargetAIComponent.get(), &a);

  // Brings b from 8 to 2, nearer than a at 3.
  b.transform().setPosition({0, 0, 2});
  roster_->findClosestTarget(caller.gameObject(), caller, {0, 0, 0}, 30, 1);
  EXPECT_EQ(caller.TargetAIComponent.get(), &b);

  // A move of a parent moves the soldier too.
  GameObject& group = object("Group", {0, 0, 0});
  // The group is at the origin, so a stays at x = 3 when it is attached. Moving the group by -2.5
  // then brings it to 0.5, nearer than b at 2, without touching its own transform.
  a.transform().setParent(&group.transform());
  group.transform().setPosition({-2.5f, 0, 0});
  roster_->findClosestTarget(caller.gameObject(), caller, {0, 0, 0}, 30, 1);
  EXPECT_EQ(caller.TargetAIComponent.get(), &a);
  EXPECT_EQ(caller.lastVisibleTargetPosition, (Vector3{0.5f, a.eyeHeight, 0}));
}

// The search takes its soldiers a block at a time: on a roster of several blocks and a part
// block, with equal distances across block edges and soldiers out of the fight among them, it
// must choose as a plain walk over the list does, before and after the list changes.
TEST_F(RosterTest, ALongRosterChoosesAsAWalkOverTheListDoes) {
  std::vector<SoldierState*> listed;
  for (int i = 0; i < 45; ++i) {
    // A grid of 7 by 5 points, x from -3 to 3 and z from -2 to 2. From 35 on the points repeat: 35
    // lands on (-3, 0, -2) like 0, but with faction 3 instead of 1. This gives many equal
    // distances, some of them zero, between soldiers who accept each other.
    const Vector3 at{static_cast<float>(i % 7 - 3), 0, static_cast<float>(i / 7 % 5 - 2)};
    listed.push_back(&soldier("S" + std::to_string(i), at, 1 + i % 3));
  }
  // One disabled, one on an inactive object and one destroyed, spread over the list. The pointer
  // at 31 must not be used after the frame below.
  listed[16]->setEnabled(false);
  listed[20]->gameObject().setActive(false);
  Destroy(listed[31]->gameObject());
  frames(1);

  // The reference answer: one pass in list order over squared distances, starting at the squared
  // range. A range of 1.5 gives 2.25, so grid neighbours at 1 and 2 squared count and those at 4
  // do not.
  auto walk = [&](const SoldierState& caller, float range) {
    const SoldierState* best = nullptr;
    float bestDistance = range * range;
    for (std::size_t i = 0; i < roster_->size(); ++i) {
      const SoldierState* other = roster_->at(i);
      // Null is tested first because the other tests read through the pointer. The faction rule is
      // asked of NpcRoster itself, so this walk checks order, distance and list handling; the
      // table above checks the rule.
      if (other == nullptr || other == &caller ||
          !NpcRoster::acceptsFaction(caller.factionNum, other->factionNum) ||
          !other->isActiveAndEnabled()) {
        continue;
      }
      const float distance =
          (other->transform().position() - caller.transform().position()).sqrMagnitude();
      // Strictly less, so the earlier of two equally near soldiers stays.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = other;
      }
    }
    return best;
  };
  // Lets each listed soldier search in turn, at ranges that reach the nearest grid points, a few
  // more, and the whole grid.
  auto searchAll = [&] {
    for (std::size_t i = 0; i < roster_->size(); ++i) {
      // The destroyed soldier's entry reads null until a search drops it. The searches of entry 0
      // do that before the loop gets to its place, so this dereference holds.
      SoldierState& caller = *roster_->at(i);
      for (float range : {1.5f, 2.5f, 30.0f}) {
        // A search that finds nothing leaves the old target in place. Emptying it first makes that
        // outcome null, as walk returns it.
        caller.TargetAIComponent.reset();
        roster_->findClosestTarget(caller.gameObject(), caller, caller.transform().position(),
                                   range, caller.factionNum);
        EXPECT_EQ(caller.TargetAIComponent.get(), walk(caller, range))
            << caller.gameObject().name() << " within " << range;
      }
    }
  };
  // Halfway between two grid points, so its presence changes answers: for soldier 17, of faction 3
  // at the origin, it is at 0.5 while the nearest grid neighbours are at 1. It is made after the
  // last frame, so it does not start and put itself back on the list.
  SoldierState& late = soldier("Late", {0.5f, 0, 0}, 2);
  roster_->remove(late);
  searchAll();
  // The list changes while nothing moves.
  roster_->add(late);
  searchAll();
  // One near the front and one near the end, so that entries far apart in the list change
  // together.
  roster_->remove(*listed[3]);
  roster_->remove(*listed[40]);
  searchAll();
}

TEST_F(RosterTest, SoldiersJoinWhenTheyStartAndLeaveWhenDestroyed) {
  // Made without soldier(), which would list it at once; here the soldier has to join by itself.
  SoldierState& a = object("A", {1, 0, 0}).addComponent<SoldierState>();
  SoldierState& b = object("B", {2, 0, 0}).addComponent<SoldierState>();
  EXPECT_EQ(roster_->size(), 0u);
  frames(1);
  // Fatal on a mismatch, because the entries are read by index next.
  ASSERT_EQ(roster_->size(), 2u);
  EXPECT_EQ(roster_->at(0), &a);
  EXPECT_EQ(roster_->at(1), &b);
  EXPECT_EQ(a.RosterComponent.get(), roster_);
  // Adding a listed soldier again must not give it a second entry.
  roster_->add(a);
  EXPECT_EQ(roster_->size(), 2u);

  // A soldier destroyed while listed reads empty, and a search drops it.
  Destroy(a.gameObject());
  frames(1);
  EXPECT_EQ(roster_->at(0), nullptr);
  SoldierState& caller = soldier("Caller", {0, 0, 0}, 2);
  roster_->findClosestTarget(caller.gameObject(), caller, {0, 0, 0}, 30, 2);
  // The two are b and the caller. The empty entry of a is gone and b has moved up into its place.
  EXPECT_EQ(roster_->size(), 2u);
  EXPECT_EQ(roster_->at(0), &b);
}

TEST_F(RosterTest, WithoutAManagerASoldierJoinsNothing) {
  // A starting soldier finds its roster by the name of the object that holds it. Renaming that
  // object hides the roster from the soldier, while the fixture's pointer still reaches it.
  roster_->gameObject().setName("Elsewhere");
  SoldierState& lone = object("Lone", {0, 0, 0}).addComponent<SoldierState>();
  frames(1);
  EXPECT_FALSE(lone.RosterComponent);
  EXPECT_EQ(roster_->size(), 0u);
}

TEST_F(RosterTest, GroupMoveOrderSendsFollowersAndOrderedSoldiersOfFaction1) {
  // At 44100 samples a second this is a tenth of a second of sound. No frame runs between the
  // order and the checks, so a started line is still playing when they look.
  const std::vector<float> samples(4410, 0.1f);
  const auto line1 = AudioClip::create("move1", 44100, 1, samples);
  const auto line2 = AudioClip::create("move2", 44100, 1, samples);
  // Sets the start position to a marker, and the voice to silent and fully spatial, so that a
  // playing voice or a blend of 0 can only come from the order.
  auto make = [&](const std::string& name, std::int32_t faction, bool follow, bool ordered,
                  bool lead) -> SoldierState& {
    SoldierState& s = soldier(name, {0, 0, 0}, faction);
    s.followPlayer = follow;
    s.orderedMove = ordered;
    s.leadPlayer = lead;
    s.startPosition = {-1, -1, -1};
    auto& voice = s.gameObject().addComponent<AudioSource>();
    voice.setPlayOnAwake(false);
    voice.setSpatialBlend(1);
    s.vocalFx = &voice;
    s.moveToFx1 = line1;
    s.moveToFx2 = line2;
    return s;
  };
  // The flags are follow, ordered and lead. The leader also follows and the enemy has both follow
  // and ordered set, so each is held back by one thing alone: the lead flag, or the faction.
  SoldierState& follower = make("Follower", 1, true, false, false);
  SoldierState& ordered = make("Ordered", 1, false, true, false);
  SoldierState& guard = make("Guard", 1, false, false, false);
  SoldierState& leader = make("Leader", 1, true, false, true);
  SoldierState& enemy = make("Enemy", 2, true, true, false);
  SoldierState& joking = make("Joking", 1, true, false, false);
  joking.jokeFx = line1;
  frames(1);
  // Set after the frame, so it equals the time at which the order is given.
  joking.jokePlaying = Time::time();

  const Vector3 point{4, 0, 7};
  roster_->groupMoveOrder(point);

  // The order turns a follower into an ordered soldier: it gets the point as its start position
  // and stops following. The joking one moves like the others and differs only in its voice.
  for (SoldierState* moved : {&follower, &ordered, &joking}) {
    EXPECT_EQ(moved->startPosition, point) << moved->gameObject().name();
    EXPECT_TRUE(moved->orderedMove);
    EXPECT_TRUE(moved->cancelRotate);
    EXPECT_FALSE(moved->followPlayer);
  }
  for (SoldierState* stayed : {&guard, &leader, &enemy}) {
    EXPECT_EQ(stayed->startPosition, (Vector3{-1, -1, -1})) << stayed->gameObject().name();
    EXPECT_FALSE(stayed->vocalFx->isPlaying());
  }
  EXPECT_TRUE(leader.followPlayer);
  // A move line plays, flat, on each moved soldier's voice; not over a joke.
  for (SoldierState* spoke : {&follower, &ordered}) {
    EXPECT_TRUE(spoke->vocalFx->isPlaying()) << spoke->gameObject().name();
    EXPECT_EQ(spoke->vocalFx->spatialBlend(), 0.0f);
    // The order chooses the pitch and one of the two lines itself, so the test accepts a range and
    // either clip.
    EXPECT_GE(spoke->vocalFx->pitch(), 0.94f);
    EXPECT_LE(spoke->vocalFx->pitch(), 1.0f);
    EXPECT_TRUE(spoke->vocalFx->clip() == line1 || spoke->vocalFx->clip() == line2);
  }
  EXPECT_FALSE(joking.vocalFx->isPlaying());
}

}  // namespace
}  // namespace engine::shooter
