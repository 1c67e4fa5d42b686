#pragma once

namespace game {

void registerCampaignComponents();

}  // namespace game
