// Tests that need a tool which .ci/install-deps installs: skipped where it
// is missing, but failed in CI, where it must be there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

inline bool inContinuousIntegration() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

inline bool graphvizInstalled() { return std::system("command -v dot >/dev/null 2>&1") == 0; }

// Leaves the test when Graphviz's dot is missing: a skip, or in CI a failure.
#define SKIP_WITHOUT_GRAPHVIZ()                                                         \
  do {                                                                                  \
    if (!graphvizInstalled()) {                                                         \
      if (inContinuousIntegration()) {                                                  \
        FAIL() << "Graphviz's dot is not installed, which .ci/install-deps installs";   \
      }                                                                                 \
      GTEST_SKIP() << "Graphviz's dot is not installed (.ci/install-deps installs it)"; \
    }                                                                                   \
  } while (false)
