#include "cli/checked_output.hpp"
#include "cli/options.hpp"
#include "cli/run.hpp"

#include <unistd.h>

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  // Everything goes to standard output through a buffer that remembers a
  // failed write: a result that did not arrive must not end with status 0.
  CheckedOutput output(STDOUT_FILENO);
  std::streambuf* const console = std::cout.rdbuf(&output);
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  int status = parsed.exitStatus ? *parsed.exitStatus : runMaxflow(parsed.options);
  std::cout.flush();
  std::cout.rdbuf(console);
  if (output.error() != 0) {
    std::cerr << "maxflow: cannot write the output: " << std::strerror(output.error()) << std::endl;
    status = 1;
  }
  return status;
}
