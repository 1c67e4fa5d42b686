#pragma once

#include <limits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/shooter/damage.h"

namespace support {

// Takes hits and keeps them; it dies when its hit points run out (never, unless a test sets them).
class DamageRecorder : public engine::Component, public engine::shooter::Damageable {
 public:
  void ApplyDamage(const engine::shooter::DamageInfo& damage) override {
    hits.push_back(damage);
    hitPoints -= damage.amount;
  }
  bool isDead() const override { return hitPoints <= 0; }

  float hitPoints = std::numeric_limits<float>::infinity();
  std::vector<engine::shooter::DamageInfo> hits;
};

}  // namespace support
