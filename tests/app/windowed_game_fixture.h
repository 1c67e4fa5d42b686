#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/engine/ui/ui_screen.h"
#include "platform/render/render_test_support.h"
#include "support/temp_dir.h"

namespace app {

// The shipped game in a window on the virtual display, with a fresh save folder and a private
// cache. The window lays the UI out on its own size for the whole process; that is put back for
// the tests that follow.
class WindowedGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!engine::render::VirtualDisplay::ensure(why)) {
      GTEST_SKIP() << "no display for window tests: " << why;
    }
    setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CACHE_HOME");
    engine::UiScreen::setSize(engine::UiScreen::kDefaultWidth, engine::UiScreen::kDefaultHeight);
  }

  support::TempDir save_;
  support::TempDir cache_;
};

}  // namespace app
