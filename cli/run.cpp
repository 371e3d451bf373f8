// One run of the program: load, solve, write the result and the reports.
#include "cli/run.hpp"

#include "console/console.hpp"
#include "files/safe_write.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "network/prompt.hpp"
#include "network/reader.hpp"
#include "render/graphviz.hpp"
#include "report/reports.hpp"
#include "steps/steps_page.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The files this run writes, none of which may be the network file.
const char* pictureFile = nullptr;
std::vector<const char*> filesToWrite;

std::optional<std::string> loadUnlessWritten(int fd, std::string_view fileName) {
  for (const char* file : filesToWrite) {
    if (namesOpenFile(file, fd)) {
      return std::string("maxflow: ") + file + ": is the network file";
    }
  }
  return loadNetwork(fd, fileName);
}

// The file named on the command line, opened without a prompt; "-" is
// standard input.
bool loadNamedFile(const char* fileName) {
  if (std::string_view(fileName) == "-") {
    return loadNetworkFile(STDIN_FILENO, "standard input", loadUnlessWritten);
  }
  const int fd = openNetworkFile(fileName);
  if (fd < 0) {
    writeProblem(fileName, std::strerror(errno));
    return false;
  }
  return loadNetworkFile(fd, fileName, loadUnlessWritten);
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

// Where the lines of --paths go, and whether they go into the JSON document.
TextOut* pathsOut = nullptr;
bool pathsInJson = false;

bool recordingSteps = false;
bool writingPaths = false;

void writePath(const FlowResult& soFar) {
  const std::int32_t amount = val[sink];
  if (pathsInJson) {
    writeJsonPath(*pathsOut, soFar.augmentCount, amount, pathFromSource());
    return;
  }
  *pathsOut << "Augmentation " << soFar.augmentCount << ": " << amount << " along";
  for (const std::int32_t v : pathFromSource()) {
    *pathsOut << " " << v;
  }
  *pathsOut << " (total " << soFar.totalFlow << ")" << lineEnd;
}

void noteAugmentation(const FlowResult& soFar) {
  if (writingPaths) {
    writePath(soFar);
  }
  if (recordingSteps) {
    recordAugmentationStep();
  }
}

bool saveStepsPage(const char* path, const Options& options, std::int64_t totalFlow) {
  const std::string name = options.file == nullptr                 ? "the network"
                           : std::string_view(options.file) == "-" ? "standard input"
                                                                   : options.file;
  const std::string failure = writeFileSafely(
      path, [&](TextOut& out) { writeStepsPage(out, name, intree, settledFlow(), totalFlow); });
  if (!failure.empty()) {
    writeProblem(path, failure);
    return false;
  }
  return true;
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

// The picture rendered by Graphviz in `format` into `path`.
bool saveRendering(const char* path, const char* format, std::int64_t totalFlow) {
  const Rendering rendering =
      renderWithGraphviz(layoutEngineFor(vertexCount, joinedPairCount()), format,
                         [totalFlow](TextOut& out) { writePicture(out, totalFlow); });
  if (!rendering.programFound) {
    writeErrorLine(std::string("maxflow: --") + format +
                   " needs Graphviz (the dot program), which was not found");
    return false;
  }
  if (!rendering.failure.empty()) {
    writeProblem(path, rendering.failure);
    return false;
  }
  const std::string failure =
      writeFileSafely(path, [&rendering](TextOut& out) { out << rendering.bytes; });
  if (!failure.empty()) {
    writeProblem(path, failure);
    return false;
  }
  return true;
}

}  // namespace

int runMaxflow(const Options& options) {
  if (options.build != nullptr) {
    useBuild(*options.build);
  }
  pictureFile =
      options.picture != nullptr && !pictureToStandardOutput(options) ? options.picture : nullptr;
  filesToWrite.clear();
  for (const char* file : {pictureFile, options.svg, options.png, options.steps}) {
    if (file != nullptr) {
      filesToWrite.push_back(file);
    }
  }
  if (!(options.file != nullptr ? loadNamedFile(options.file)
                                : readNetworkWith(loadUnlessWritten))) {
    return 1;
  }
  if (!acceptWarnings(options.strict)) {
    return 1;
  }
  traceOn = traceSwitch(options);
  pathsOut = pictureToStandardOutput(options) ? &standardError : &standardOutput;
  pathsInJson = options.json;
  if (options.json && options.paths) {
    openJsonWithPaths(standardOutput);
  }
  writingPaths = options.paths;
  recordingSteps = options.steps != nullptr;
  if (recordingSteps) {
    startRecordingSteps();
  }
  // The page shows the order in which each search took its vertices, which
  // only the traced search records; every search finds the same paths.
  const FlowResult result =
      augmentUntilMaximal(recordingSteps ? findWidestPathTraced : findWidestPath,
                          writingPaths || recordingSteps ? noteAugmentation : nullptr);
  if (options.json) {
    writeJson(standardOutput, {result.augmentCount, result.totalFlow, options.cut, intree,
                               options.flows ? &settledFlow() : nullptr, options.paths});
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
  bool saved = pictureFile == nullptr || savePicture(pictureFile, result.totalFlow);
  saved = (options.svg == nullptr || saveRendering(options.svg, "svg", result.totalFlow)) && saved;
  saved = (options.png == nullptr || saveRendering(options.png, "png", result.totalFlow)) && saved;
  saved = (options.steps == nullptr || saveStepsPage(options.steps, options, result.totalFlow)) &&
          saved;
  return saved ? 0 : 1;
}
