#pragma once

namespace game {

void registerServicesComponents();

}  // namespace game
