#pragma once

#include <gtest/gtest.h>

#include <string>

namespace support {

// Names a parameterised case by its `name` member, so the test's name reads as the case and is
// the same on every run (ctest -R and --rerun-failed find it).
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace support
