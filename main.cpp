// The program: the command line, then the run.
#include "cli/options.hpp"
#include "cli/run.hpp"
#include "console/console.hpp"

#include <cstring>

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  int status = parsed.exitStatus ? *parsed.exitStatus : runMaxflow(parsed.options);
  // A result that did not arrive must not end with status 0.
  if (!standardOutput.flush()) {
    writeProblem("cannot write the output", std::strerror(standardOutput.error()));
    status = 1;
  }
  return status;
}
