#pragma once

namespace game {

void registerStateComponents();

}  // namespace game
