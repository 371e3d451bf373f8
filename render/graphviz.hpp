// Rendering a Graphviz picture with the dot program.
#pragma once

#include "console/console.hpp"

#include <functional>
#include <optional>
#include <string>

// Graphviz's layout for a network of this size: dot draws the clearest
// pictures but its layout time grows fast with the edges, so larger
// networks are laid out by sfdp.
const char* layoutEngineFor(std::int32_t vertices, std::int64_t edges);

// What rendering gave: the rendered bytes, or why there are none.
struct Rendering {
  bool programFound = true;  // false when there is no dot program on PATH
  std::string failure;       // the reason, when it failed
  std::string bytes;
};

// Runs `dot -K<engine> -T<format>` (posix_spawnp, no shell) on the DOT text
// that `writeDot` writes, and takes what it renders; past `seconds` (if
// positive), it is stopped and gives nothing.
Rendering renderWithGraphviz(const char* engine, const char* format,
                             const std::function<void(TextOut&)>& writeDot, int seconds = 0);
