/*
 * Creates a uniquely named folder and deletes it when its owner goes.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <system_error>

namespace support {

TempDir::TempDir(std::string_view label) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("commando-" + std::string(label) + "-XXXXXX"))
          .string();
  // mkdtemp fills in the X's in place, so pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    return;
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // Empty when creation failed; the error code keeps remove_all from throwing in a destructor.
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

}  // namespace support
