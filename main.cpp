// The program: the command line, then the run.
#include "cli/options.hpp"
#include "cli/output_plan.hpp"
#include "cli/run.hpp"
#include "console/console.hpp"

#include <cstring>

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  int status = 0;
  if (parsed.exitStatus) {
    status = *parsed.exitStatus;
  } else {
    const auto plan = planOutputs(parsed.options);
    status = std::holds_alternative<std::string>(plan)
                 ? refuseCommandLine(std::get<std::string>(plan))
                 : runMaxflow(parsed.options, std::get<OutputPlan>(plan));
  }
  // A result that did not arrive must not end with status 0.
  if (!standardOutput.flush()) {
    writeProblem("cannot write the output", std::strerror(standardOutput.error()));
    status = 1;
  }
  // Nor one whose result line, paths or warnings were lost on standard
  // error, which can then say nothing of it.
  if (!standardError.flush()) {
    status = 1;
  }
  return status;
}
