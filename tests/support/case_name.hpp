// Names for the cases of parametrized tests, taken from their `name`.
#pragma once

#include <gtest/gtest.h>

#include <string>

// The name generator of INSTANTIATE_TEST_SUITE_P for case structs with a
// `name` member, so that every suite names its cases the same way. Each
// case struct also has a PrintTo that prints the name, so that the test
// listing shows it instead of the struct's bytes.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& tested) const {
    return tested.param.name;
  }
};
