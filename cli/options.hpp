// What the command line asks for.
#pragma once

#include "flow/algorithms.hpp"
#include "practice/practice_network.hpp"
#include "processor/builds.hpp"

#include <optional>
#include <string>
#include <vector>

// The options.
struct Options {
  enum class Trace { BySize, Always, Never };
  // The program's own format, or the DIMACS maximum-flow format.
  enum class Format { Maxflow, Dimacs };

  const char* file = nullptr;  // the network file, "-" for standard input; none: ask for it
  bool cut = false;
  bool flows = false;
  const char* picture = nullptr;   // where to write the Graphviz picture, "-" for standard output
  const char* svg = nullptr;       // the picture rendered by Graphviz as SVG
  const char* png = nullptr;       // and as PNG
  const char* steps = nullptr;     // the step-by-step page
  const char* solution = nullptr;  // the DIMACS solution, "-" for standard output
  const char* check = nullptr;     // a flow to check instead of solving
  bool json = false;               // standard output holds one JSON document
  bool strict = false;             // every warning about the input refuses it
  bool paths = false;              // a line for every augmentation, as it is made
  Trace trace = Trace::BySize;
  Format format = Format::Maxflow;
  // The algorithm that solves the network: the widest search by default.
  const Algorithm* algorithm = &widestAlgorithm();
  // The algorithms that --compare runs, in its order; none without it.
  std::vector<const Algorithm*> compared;
  const char* checkScore = nullptr;  // a score saved by the page, to check instead of solving
  // A network for practice to write instead of solving.
  std::optional<PracticeRecipe> generate;
  // The build of the vector kernels, for tests and benchmarks (not in the
  // usage text); none: the best this processor has.
  const Build* build = nullptr;
};

// The options, or the exit status when the command line is answered
// already: --help and --version (0), or a usage error (2), with what it
// wrote. Whether the options can be honoured together is the plan's to
// say (cli/output_plan.hpp).
struct ParsedCommandLine {
  Options options;
  std::optional<int> exitStatus;
};

ParsedCommandLine parseCommandLine(int argc, char** argv);

// Says what is wrong with the command line and how to get help; returns
// the exit status of a wrong command line, 2.
int refuseCommandLine(const std::string& problem);
