#pragma once

namespace game {

// Declares the main menu's gold exchange, kept apart from the armory screen's classes.
void registerInGameShopComponents();

}  // namespace game
