// What the command line asks for.
#pragma once

#include <optional>

// The options.
struct Options {
  enum class Trace { BySize, Always, Never };

  const char* file = nullptr;  // the network file; none: ask for it
  bool cut = false;
  bool flows = false;
  const char* picture = nullptr;  // where to write the Graphviz picture
  Trace trace = Trace::BySize;
};

// The options, or the exit status when the command line is answered
// already: --help and --version (0), or a usage error (2), with what it
// wrote.
struct ParsedCommandLine {
  Options options;
  std::optional<int> exitStatus;
};

ParsedCommandLine parseCommandLine(int argc, char** argv);
