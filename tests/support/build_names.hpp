// The builds of the vector kernels as test parameters.
#pragma once

#include "processor/builds.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// A build's name as a test name, which cannot hold a dot (sse4.1).
inline std::string buildName(const testing::TestParamInfo<Build>& build) {
  std::string name = build.param.name;
  std::erase(name, '.');
  return name;
}

// Shows a build by its name in test output.
inline void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }
