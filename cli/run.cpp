// One run of the program: load, solve, write the result and the reports.
#include "cli/run.hpp"

#include "console/console.hpp"
#include "files/safe_write.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "network/prompt.hpp"
#include "network/reader.hpp"
#include "report/reports.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The picture file of this run, which must not be the network file.
const char* pictureFile = nullptr;

std::optional<std::string> loadUnlessPicture(int fd, std::string_view fileName) {
  if (pictureFile != nullptr && namesOpenFile(pictureFile, fd)) {
    return std::string("maxflow: ") + pictureFile + ": is the network file";
  }
  return loadNetwork(fd, fileName);
}

// The file named on the command line, opened without a prompt; "-" is
// standard input.
bool loadNamedFile(const char* fileName) {
  if (std::string_view(fileName) == "-") {
    return loadNetworkFile(STDIN_FILENO, "standard input", loadUnlessPicture);
  }
  const int fd = openNetworkFile(fileName);
  if (fd < 0) {
    writeProblem(fileName, std::strerror(errno));
    return false;
  }
  return loadNetworkFile(fd, fileName, loadUnlessPicture);
}

// Says what the input held that reads otherwise than it looks; in strict
// mode that refuses it.
bool acceptWarnings(bool strict) {
  const auto& warnings = lastLoadWarnings();
  for (const ReadWarning& warning : warnings) {
    writeProblem(warning.place, (strict ? "" : "warning: ") + warning.text);
  }
  return !strict || warnings.empty();
}

std::int32_t traceSwitch(const Options& options) {
  if (options.json || pictureToStandardOutput(options)) {
    return 0;
  }
  switch (options.trace) {
    case Options::Trace::Always:
      return 1;
    case Options::Trace::Never:
      return 0;
    case Options::Trace::BySize:
      break;
  }
  return vertexCount <= TraceLimit ? 1 : 0;
}

void writePicture(TextOut& out, std::int64_t totalFlow) {
  writeFlowPicture(out, intree, settledFlow(), totalFlow);
}

bool savePicture(const char* path, std::int64_t totalFlow) {
  const std::string failure =
      writeFileSafely(path, [totalFlow](TextOut& out) { writePicture(out, totalFlow); });
  if (!failure.empty()) {
    writeProblem(path, failure);
    return false;
  }
  return true;
}

}  // namespace

int runMaxflow(const Options& options) {
  pictureFile =
      options.picture != nullptr && !pictureToStandardOutput(options) ? options.picture : nullptr;
  if (!(options.file != nullptr ? loadNamedFile(options.file)
                                : readNetworkWith(loadUnlessPicture))) {
    return 1;
  }
  if (!acceptWarnings(options.strict)) {
    return 1;
  }
  traceOn = traceSwitch(options);
  const FlowResult result = augmentUntilMaximal();
  if (options.json) {
    writeJson(standardOutput, {result.augmentCount, result.totalFlow, options.cut, intree,
                               options.flows ? &settledFlow() : nullptr});
    return 0;
  }
  if (pictureToStandardOutput(options)) {
    writeResult(standardError, result);
    writePicture(standardOutput, result.totalFlow);
    return 0;
  }
  writeResult(standardOutput, result);
  if (options.cut) {
    writeMinimumCut(standardOutput, intree);
  }
  if (options.flows) {
    writeEdgeFlows(standardOutput, settledFlow());
  }
  standardOutput.flush();
  if (pictureFile != nullptr && !savePicture(pictureFile, result.totalFlow)) {
    return 1;
  }
  return 0;
}
