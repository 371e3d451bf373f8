// One run of the program: load, solve, write the result and the reports.
#include "cli/run.hpp"

#include "check/flow_check.hpp"

#include "console/console.hpp"
#include "files/safe_write.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/dimacs_reader.hpp"
#include "network/network.hpp"
#include "network/oddities.hpp"
#include "network/prompt.hpp"
#include "network/reader.hpp"
#include "processor/builds.hpp"
#include "render/graphviz.hpp"
#include "report/reports.hpp"
#include "steps/steps_page.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What one run is asked for, and what it keeps while it runs.
struct Run {
  explicit Run(const Options& asked) : options(asked) {}

  const Options& options;
  // The files this run writes, none of which may be the network file.
  const char* pictureFile = nullptr;
  std::vector<const char*> filesToWrite;
  // Where the lines of --paths go, unless into the JSON document.
  TextOut* pathsOut = nullptr;
  // The run as the step-by-step page shows it, when it is asked for.
  std::optional<StepRecorder> steps;
  // A file of the program's own format that was refused or warned of, and
  // looks like a DIMACS file.
  std::string dimacsNote;
};

// The note for a file of the program's own format that looks like DIMACS.
std::string dimacsNoteFor(std::string_view fileName) {
  return std::string(fileName) +
         ": note: this looks like a DIMACS file: read it with --format=dimacs";
}

std::optional<std::string> loadUnlessWritten(Run& run, int fd, std::string_view fileName) {
  for (const char* file : run.filesToWrite) {
    if (namesOpenFile(file, fd)) {
      return std::string("maxflow: ") + file + ": is the network file";
    }
  }
  if (run.options.format == Options::Format::Dimacs) {
    const Options& options = run.options;
    return loadDimacsNetwork(
        fd, fileName, options.flows || options.solution != nullptr || options.check != nullptr);
  }
  std::optional<std::string> refusal = loadNetwork(fd, fileName);
  if ((refusal || !lastLoadWarnings().empty()) && looksLikeDimacs(fd)) {
    if (refusal) {
      *refusal += '\n';
      *refusal += dimacsNoteFor(fileName);
    } else {
      run.dimacsNote = dimacsNoteFor(fileName);
    }
  }
  return refusal;
}

// The network the options name, opened without a prompt ("-" is standard
// input), or the one the dialogue asks for.
bool loadTheNetwork(Run& run) {
  const NetworkLoader load = [&run](int fd, std::string_view fileName) {
    return loadUnlessWritten(run, fd, fileName);
  };
  const char* fileName = run.options.file;
  if (fileName == nullptr) {
    return readNetworkWith(load);
  }
  if (std::string_view(fileName) == "-") {
    return loadNetworkFile(STDIN_FILENO, "standard input", load);
  }
  const int fd = openNetworkFile(fileName);
  if (fd < 0) {
    writeProblem(fileName, std::strerror(errno));
    return false;
  }
  return loadNetworkFile(fd, fileName, load);
}

// Says what the input held that reads otherwise than it looks; in strict
// mode that refuses it.
bool acceptWarnings(const Run& run) {
  const bool strict = run.options.strict;
  const auto& warnings = lastLoadWarnings();
  for (const ReadWarning& warning : warnings) {
    writeProblem(warning.place, (strict ? "" : "warning: ") + warning.text);
  }
  if (!run.dimacsNote.empty()) {
    writeErrorLine(run.dimacsNote);
  }
  return !strict || warnings.empty();
}

// The name of the network in the files the run writes.
std::string networkName(const Options& options) {
  const char* file = options.file;
  return file == nullptr ? "the network" : std::string_view(file) == "-" ? "standard input" : file;
}

std::int32_t traceSwitch(const Options& options) {
  if (options.json || pictureToStandardOutput(options) || solutionToStandardOutput(options) ||
      options.check != nullptr) {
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

void writePath(const Run& run, const FlowResult& soFar) {
  const std::int32_t amount = val[sink];
  TextOut& out = *run.pathsOut;
  if (run.options.json) {
    writeJsonPath(out, soFar.augmentCount, amount, pathFromSource());
    return;
  }
  out << "Augmentation " << soFar.augmentCount << ": " << amount << " along";
  for (const std::int32_t v : pathFromSource()) {
    out << " " << v;
  }
  out << " (total " << soFar.totalFlow << ")" << lineEnd;
}

// Pushes flow along the widest paths until none is left, telling --paths
// and the page of each augmentation.
FlowResult solve(Run& run) {
  if (!run.options.paths && !run.steps) {
    return augmentUntilMaximal();
  }
  // The page shows the order in which each search took its vertices, which
  // only the traced search tells; every search finds the same paths.
  WidestPathSearch search = findWidestPath;
  if (run.steps) {
    search = [&run](std::int32_t start, std::int32_t target) {
      return findWidestPathTelling(start, target, *run.steps);
    };
  }
  return augmentUntilMaximal(search, [&run](const FlowResult& soFar) {
    if (run.options.paths) {
      writePath(run, soFar);
    }
    if (run.steps) {
      run.steps->recordAugmentation();
    }
  });
}

// Writes a file of the run's by `write`; says why when it cannot.
bool saveFile(const char* path, const std::function<void(TextOut&)>& write) {
  const std::string failure = writeFileSafely(path, write);
  if (!failure.empty()) {
    writeProblem(path, failure);
    return false;
  }
  return true;
}

bool saveStepsPage(Run& run, const char* path, std::int64_t totalFlow) {
  return saveFile(path, [&](TextOut& out) {
    run.steps->writePage(out, networkName(run.options), intree, settledFlow(), totalFlow);
  });
}

void writeSolutionOf(TextOut& out, const Options& options, const FlowResult& result) {
  writeSolution(out, networkName(options), result.augmentCount, result.totalFlow, settledFlow());
}

void writePicture(TextOut& out, std::int64_t totalFlow) {
  writeFlowPicture(out, intree, settledFlow(), totalFlow);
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
    writeProblem(std::string("--") + format, rendering.failure);
    return false;
  }
  return saveFile(path, [&rendering](TextOut& out) { out << rendering.bytes; });
}

// The files asked for, each tried whatever became of the others.
bool saveFiles(Run& run, const FlowResult& result) {
  const Options& options = run.options;
  const std::int64_t totalFlow = result.totalFlow;
  bool saved = run.pictureFile == nullptr || saveFile(run.pictureFile, [totalFlow](TextOut& out) {
                 writePicture(out, totalFlow);
               });
  saved = (options.svg == nullptr || saveRendering(options.svg, "svg", totalFlow)) && saved;
  saved = (options.png == nullptr || saveRendering(options.png, "png", totalFlow)) && saved;
  saved = (options.steps == nullptr || saveStepsPage(run, options.steps, totalFlow)) && saved;
  saved =
      (options.solution == nullptr ||
       saveFile(options.solution, [&](TextOut& out) { writeSolutionOf(out, options, result); })) &&
      saved;
  return saved;
}

}  // namespace

int runMaxflow(const Options& options) {
  if (options.build != nullptr) {
    useBuild(*options.build);
  }
  Run run(options);
  if (options.picture != nullptr && !pictureToStandardOutput(options)) {
    run.pictureFile = options.picture;
  }
  const char* solutionFile = solutionToStandardOutput(options) ? nullptr : options.solution;
  for (const char* file :
       {run.pictureFile, options.svg, options.png, options.steps, solutionFile}) {
    if (file != nullptr) {
      run.filesToWrite.push_back(file);
    }
  }
  if (!loadTheNetwork(run) || !acceptWarnings(run)) {
    return 1;
  }
  traceOn = traceSwitch(options);
  if (options.check != nullptr) {
    return checkFlowFile(options.check, options.json);
  }
  const bool standardOutputTaken =
      pictureToStandardOutput(options) || solutionToStandardOutput(options);
  run.pathsOut = standardOutputTaken ? &standardError : &standardOutput;
  if (options.json && options.paths) {
    openJsonWithPaths(standardOutput);
  }
  if (options.steps != nullptr) {
    run.steps.emplace();
  }
  const FlowResult result = solve(run);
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
  if (solutionToStandardOutput(options)) {
    writeResult(standardError, result);
    writeSolutionOf(standardOutput, options, result);
    return saveFiles(run, result) ? 0 : 1;
  }
  writeResult(standardOutput, result);
  if (options.cut) {
    writeMinimumCut(standardOutput, intree);
  }
  if (options.flows) {
    writeEdgeFlows(standardOutput, settledFlow());
  }
  standardOutput.flush();
  return saveFiles(run, result) ? 0 : 1;
}
