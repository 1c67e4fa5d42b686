/*
 * Gives each test its own temporary data folder, makes it the current Paths before the test and
 * removes it afterwards. Derived fixtures name the asset sub-folder and fill it through write.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/paths.h"

namespace engine {

// A private data folder installed as the current paths, with one asset sub-folder that tests
// write JSON files into by name.
class DataFolderFixture : public ::testing::Test {
 protected:
  explicit DataFolderFixture(std::string assetFolder) : assetFolder_(std::move(assetFolder)) {}

  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("commando-" + assetFolder_ + "-XXXXXX"))
            .string();
    // mkdtemp replaces the X characters in place, so the folder name is valid only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / assetFolder_);
    paths_ = std::make_unique<Paths>(PathOptions{folder_, folder_ / "user", folder_ / "cache"});
    Paths::setCurrent(paths_.get());
  }
  void TearDown() override {
    // Cleared first, so nothing current refers to paths_ once the fixture is destroyed.
    Paths::setCurrent(nullptr);
    std::filesystem::remove_all(folder_);
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    std::ofstream(folder_ / assetFolder_ / (name + ".json")) << text;
  }

  std::filesystem::path folder_;

 private:
  std::string assetFolder_;
  std::unique_ptr<Paths> paths_;
};

}  // namespace engine
