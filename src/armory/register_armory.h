#pragma once

namespace game {

void registerArmoryComponents();

}  // namespace game
