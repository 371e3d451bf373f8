// One run of the program: load, solve, write the result and the reports.
#include "cli/run.hpp"

#include "console/console.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "network/prompt.hpp"
#include "network/reader.hpp"
#include "report/reports.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The file named on the command line, opened without a prompt.
bool loadNamedFile(const char* fileName) {
  const int fd = openNetworkFile(fileName);
  if (fd < 0) {
    writeProblem(fileName, std::strerror(errno));
    return false;
  }
  return loadNetworkFile(fd, fileName, loadNetwork);
}

std::int32_t traceSwitch(Options::Trace trace) {
  switch (trace) {
    case Options::Trace::Always:
      return 1;
    case Options::Trace::Never:
      return 0;
    case Options::Trace::BySize:
      break;
  }
  return vertexCount <= TraceLimit ? 1 : 0;
}

bool savePicture(const char* path, std::int64_t totalFlow) {
  const std::string failure = replaceFile(
      path, [totalFlow](TextOut& out) { writeFlowPicture(out, intree, settledFlow(), totalFlow); });
  if (!failure.empty()) {
    writeProblem(path, failure);
    return false;
  }
  return true;
}

}  // namespace

int runMaxflow(const Options& options) {
  if (!(options.file != nullptr ? loadNamedFile(options.file) : readNetwork())) {
    return 1;
  }
  traceOn = traceSwitch(options.trace);
  const FlowResult result = augmentUntilMaximal();
  writeResult(result);
  if (options.cut) {
    writeMinimumCut(standardOutput, intree);
  }
  if (options.flows) {
    writeEdgeFlows(standardOutput, settledFlow());
  }
  standardOutput.flush();
  if (options.picture != nullptr && !savePicture(options.picture, result.totalFlow)) {
    return 1;
  }
  return 0;
}
