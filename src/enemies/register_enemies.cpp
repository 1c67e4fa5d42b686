#include "enemies/register_enemies.h"

#include "enemies/ai.h"
#include "enemies/soldier_pose.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_fields.h"
#include "platform/engine/component_class.h"
#include "platform/engine/scene_file/field_codec.h"
#include "platform/physics/collider.h"
#include "platform/shooter/npc_gunner.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/register_npc.h"
#include "platform/shooter/weapon_rack.h"
#include "platform/shooter/weapon_unit.h"

namespace game {

void registerEnemiesComponents() {
  engine::shooter::registerNpcComponents();
  auto ai = engine::ComponentRegistry::instance().declare<AI>("AI");
  engine::shooter::declareSoldierStateFields(ai);
  ai.field("weaponObj", &AI::weaponObj)
      .field("GunnerComponent", &AI::GunnerComponent)
      .field("RackComponent", &AI::RackComponent)
      .field("HeardWeaponComponent", &AI::HeardWeaponComponent)
      .field("TargetVitalsComponent", &AI::TargetVitalsComponent)
      .field("VitalsComponent", &AI::VitalsComponent)
      .field("collisionState", &AI::collisionState)
      .field("AnimStateComponent", &AI::AnimStateComponent)
      .field("animSpeed", &AI::animSpeed)
      .field("recycleNpcObjOnDeath", &AI::recycleNpcObjOnDeath)
      .field("objectWithAnims", &AI::objectWithAnims)
      .field("randomSpawnChance", &AI::randomSpawnChance)
      .field("runSpeed", &AI::runSpeed)
      .field("walkSpeed", &AI::walkSpeed)
      .field("walkAnimSpeed", &AI::walkAnimSpeed)
      .field("runAnimSpeed", &AI::runAnimSpeed)
      .field("speedAmt", &AI::speedAmt)
      .field("lastRunTime", &AI::lastRunTime)
      .field("idleYaw", &AI::idleYaw)
      .field("movingYaw", &AI::movingYaw)
      .field("yawAmt", &AI::yawAmt)
      .field("myTransform", &AI::myTransform)
      .field("upVec", &AI::upVec)
      .field("patrolOnce", &AI::patrolOnce)
      .field("walkOnPatrol", &AI::walkOnPatrol)
      .field("curWayPoint", &AI::curWayPoint)
      .field("firstWaypoint", &AI::firstWaypoint)
      .field("standWatch", &AI::standWatch)
      .field("followOnUse", &AI::followOnUse)
      .field("playerFollow", &AI::playerFollow)
      .field("animInit", &AI::animInit)
      .field("animInitialized", &AI::animInitialized)
      .field("commandedTime", &AI::commandedTime)
      .field("talkedTime", &AI::talkedTime)
      .field("countBackwards", &AI::countBackwards)
      .field("pickNextDestDist", &AI::pickNextDestDist)
      .field("spawnTime", &AI::spawnTime)
      .field("vocalVol", &AI::vocalVol)
      .field("stayFx1", &AI::stayFx1)
      .field("stayFx2", &AI::stayFx2)
      .field("followFx1", &AI::followFx1)
      .field("followFx2", &AI::followFx2)
      .field("jokeFx2", &AI::jokeFx2)
      .field("jokeActivate", &AI::jokeActivate)
      .field("jokeCount", &AI::jokeCount)
      .field("tauntSnds", &AI::tauntSnds)
      .field("cancelAttackTaunt", &AI::cancelAttackTaunt)
      .field("lastTauntTime", &AI::lastTauntTime)
      .field("tauntDelay", &AI::tauntDelay)
      .field("tauntChance", &AI::tauntChance)
      .field("tauntVol", &AI::tauntVol)
      .field("alertSnds", &AI::alertSnds)
      .field("alertVol", &AI::alertVol)
      .field("alertTaunt", &AI::alertTaunt)
      .field("footstepsFx", &AI::footstepsFx)
      .field("footSteps", &AI::footSteps)
      .field("footStepVol", &AI::footStepVol)
      .field("walkStepTime", &AI::walkStepTime)
      .field("runStepTime", &AI::runStepTime)
      .field("stepInterval", &AI::stepInterval)
      .field("stepTime", &AI::stepTime)
      .field("shootRange", &AI::shootRange)
      .field("attackRange", &AI::attackRange)
      .field("listenRange", &AI::listenRange)
      .field("shotDuration", &AI::shotDuration)
      .field("shootAnimSpeed", &AI::shootAnimSpeed)
      .field("attackRangeAmt", &AI::attackRangeAmt)
      .field("shootAngle", &AI::shootAngle)
      .field("delayShootTime", &AI::delayShootTime)
      .field("randShotDelay", &AI::randShotDelay)
      .field("drawDebugGizmos", &AI::drawDebugGizmos)
      .field("targetVisible", &AI::targetVisible)
      .field("lastVisibleTime", &AI::lastVisibleTime)
      .field("targetPos", &AI::targetPos)
      .field("targetRadius", &AI::targetRadius)
      .field("attackTime", &AI::attackTime)
      .field("attackFinished", &AI::attackFinished)
      .field("turning", &AI::turning)
      .field("targetDistance", &AI::targetDistance)
      .field("targetDirection", &AI::targetDirection)
      .field("sightBlocked", &AI::sightBlocked)
      .field("pursueTarget", &AI::pursueTarget)
      .field("timeout", &AI::timeout)
      .field("heardTarget", &AI::heardTarget)
      .field("damagedState", &AI::damagedState)
      .field("lastDamageTime", &AI::lastDamageTime)
      .field("searchMask", &AI::searchMask)
      .operation("CommandNPC", &AI::CommandNPC)
      .operation("ChangeFaction", &AI::ChangeFaction);
  engine::ComponentRegistry::instance()
      .declare<SoldierPose>("SoldierPose")
      .field("torso", &SoldierPose::torso)
      .field("head", &SoldierPose::head)
      .field("armLeft", &SoldierPose::armLeft)
      .field("armRight", &SoldierPose::armRight)
      .field("legLeft", &SoldierPose::legLeft)
      .field("legRight", &SoldierPose::legRight)
      .field("walkSwing", &SoldierPose::walkSwing)
      .field("runSwing", &SoldierPose::runSwing)
      .field("walkPace", &SoldierPose::walkPace)
      .field("runPace", &SoldierPose::runPace)
      .field("strideRate", &SoldierPose::strideRate);
}

}  // namespace game
