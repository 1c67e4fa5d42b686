#pragma once

#include <functional>
#include <optional>

#include "app/command_line.h"
#include "app/game_host.h"

namespace app {

// The game in a window, with the options' size, script, frame count and screenshot. Empty, with
// one log line, when no window can be opened, so that the caller runs headless instead.
std::optional<int> runWindowed(GameHost& host, const Options& options,
                               const std::function<int()>& runScript);

}  // namespace app
