#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/kits/app_services.h"
#include "support/temp_dir.h"

namespace engine::kits_test {

namespace fs = std::filesystem;

inline constexpr double kFrame = 1.0 / 60.0;

inline std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Numbered scenes whose reading can be held up, to keep a load running as long as a test needs.
class GatedScenes final : public SceneSource {
 public:
  explicit GatedScenes(int count) : count_(count) {}

  int sceneCount() const override { return count_; }
  std::string sceneName(int buildIndex) const override {
    return "Scene" + std::to_string(buildIndex);
  }
  std::unique_ptr<PreparedScene> prepare(int, std::string&) override {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return open_; });
    return std::make_unique<PreparedScene>();
  }
  bool build(const PreparedScene&, Scene& scene, std::string&) override {
    scene.createRoot("Root");
    return true;
  }

  void hold() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    opened_.notify_all();
  }

 private:
  int count_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = true;
};

// A running engine reading its scenes from `scenes_`, with a clean log and no services
// installed.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    AppServices::reset();
    engine_.scenes().setSource(&scenes_);
  }
  void TearDown() override {
    scenes_.release();
    AppServices::reset();
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_.frame(kFrame);
    }
  }
  void seconds(double value) { frames(static_cast<int>(value / kFrame + 0.5)); }

  // Before the engine, which waits for a running load when it goes.
  GatedScenes scenes_{4};
  Engine engine_;
};

}  // namespace engine::kits_test
