#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "support/temp_dir.h"

namespace support {

// An engine with a private data folder lent to it as its paths, with one asset sub-folder that
// tests write files into by name (`<folder>/<name><extension>`). The log starts empty and quiet.
class DataFolderFixture : public ::testing::Test {
 protected:
  explicit DataFolderFixture(std::string assetFolder, std::string extension = ".json");

  void write(const std::string& name, const std::string& contents);

  support::TempDir temp_{"data"};
  const std::filesystem::path& folder_ = temp_.path();

 private:
  std::string assetFolder_;
  std::string extension_;
  engine::Paths paths_;

 protected:
  // Made after the paths, so it goes before them.
  engine::Engine engine_;
};

}  // namespace support
