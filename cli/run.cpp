// One run of the program: load, solve, write the result and the reports.
#include "cli/run.hpp"

#include "cli/output_plan.hpp"
#include "flow/run_trace.hpp"

#include "check/flow_check.hpp"

#include "console/console.hpp"
#include "files/safe_write.hpp"
#include "flow/algorithms.hpp"
#include "flow/augment.hpp"
#include "flow/run.hpp"
#include "flow/search.hpp"
#include "network/dimacs_reader.hpp"
#include "network/network.hpp"
#include "network/network_value.hpp"
#include "network/oddities.hpp"
#include "network/prompt.hpp"
#include "network/reader.hpp"
#include "practice/practice_network.hpp"
#include "processor/builds.hpp"
#include "render/graphviz.hpp"
#include "report/comparison.hpp"
#include "report/minimum_cut.hpp"
#include "report/reports.hpp"
#include "score/score_check.hpp"
#include "steps/page_assets.hpp"
#include "steps/page_layout.hpp"
#include "steps/steps_page.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What one run is asked for, and what it keeps while it runs.
struct Invocation {
  Invocation(const Options& asked, const OutputPlan& planned) : options(asked), plan(planned) {}

  const Options& options;
  // What the run writes, and where; none of its files may be the network
  // file.
  const OutputPlan& plan;
  // Where the lines of --paths go, unless into the JSON document.
  TextOut* pathsOut = nullptr;
  // The run as the step-by-step page shows it, when it is asked for.
  std::optional<StepRecorder> steps;
  // The practice network that the file's first line names, drawn again
  // before the file is loaded, for the page to keep its recipe.
  std::optional<PracticeNetwork> practice;
  // The name of a file read in the program's own format that looks like a
  // DIMACS file, which may have read cleanly and wrongly; else empty.
  std::string dimacsLookalike;
};

constexpr const char* LooksLikeDimacs =
    "this looks like a DIMACS file: read it with --format=dimacs";

// The note for a file of the program's own format that looks like DIMACS.
std::string dimacsNoteFor(std::string_view fileName) {
  return std::string(fileName) + ": note: " + LooksLikeDimacs;
}

bool writesAPage(const OutputPlan& plan) {
  return std::any_of(plan.files.begin(), plan.files.end(),
                     [](const PlannedFile& file) { return file.kind == FileKind::Steps; });
}

// The practice network that the first line of the open file names, where
// the file can be read again from its start (not a pipe); drawing it loads
// the tables, so it comes before the file.
std::optional<PracticeNetwork> practiceNamedIn(int fd) {
  std::array<char, 160> line{};
  const ssize_t got = ::pread(fd, line.data(), line.size(), 0);
  if (got <= 0) {
    return std::nullopt;
  }
  const std::string_view read(line.data(), static_cast<std::size_t>(got));
  const auto recipe = recipeOfFirstLine(read.substr(0, read.find('\n')));
  return recipe ? std::optional(practiceNetwork(*recipe)) : std::nullopt;
}

std::optional<std::string> loadUnlessWritten(Invocation& run, int fd, std::string_view fileName) {
  for (const PlannedFile& file : run.plan.files) {
    if (namesOpenFile(file.path, fd)) {
      return std::string("maxflow: ") + file.path + ": is the network file";
    }
  }
  if (writesAPage(run.plan)) {
    run.practice = practiceNamedIn(fd);
  }
  NetworkInput input(fd);
  if (run.options.format == Options::Format::Dimacs) {
    const Options& options = run.options;
    // The reports of every arc's own flow, and the algorithms that solve
    // the network as a value, need the arcs.
    return loadDimacsNetwork(
        input, fileName,
        options.flows || options.solution != nullptr || options.check != nullptr ||
            options.algorithm != &widestAlgorithm() || !options.compared.empty());
  }
  std::optional<std::string> refusal = loadNetwork(input, fileName);
  if (looksLikeDimacs(input)) {
    if (refusal) {
      *refusal += '\n';
      *refusal += dimacsNoteFor(fileName);
    } else {
      run.dimacsLookalike = fileName;
    }
  }
  return refusal;
}

// The network the options name, opened without a prompt ("-" is standard
// input), or the one the dialogue asks for.
bool loadTheNetwork(Invocation& run) {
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

// Says what the input held that reads otherwise than it looks, and whether
// it looks like a DIMACS file; in strict mode either refuses it.
bool acceptWarnings(const Invocation& run) {
  const bool strict = run.options.strict;
  const auto& warnings = lastLoadWarnings();
  for (const ReadWarning& warning : warnings) {
    writeProblem(warning.place, (strict ? "refused by --strict: " : "warning: ") + warning.text);
  }
  const std::string& lookalike = run.dimacsLookalike;
  if (lookalike.empty()) {
    return !strict || warnings.empty();
  }
  // A file that reads cleanly may still be a DIMACS file read wrongly.
  if (strict && warnings.empty()) {
    writeProblem(lookalike, std::string("refused by --strict: ") + LooksLikeDimacs);
  } else {
    writeErrorLine(dimacsNoteFor(lookalike));
  }
  return !strict;
}

// The name of the network in the files the run writes.
std::string networkName(const Options& options) {
  const char* file = options.file;
  return file == nullptr ? "the network" : std::string_view(file) == "-" ? "standard input" : file;
}

std::int32_t traceSwitch(const Options& options, const OutputPlan& plan) {
  if (!plan.mayTrace()) {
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

// The line of --paths for one augmentation, or its entry in the document.
void writePathOf(const Invocation& run, std::int64_t augmentation, std::int64_t amount,
                 std::span<const std::int32_t> path, std::int64_t total) {
  TextOut& out = *run.pathsOut;
  if (run.options.json) {
    writeJsonPath(out, augmentation, amount, path);
    return;
  }
  out << "Augmentation " << augmentation << ": " << amount << " along";
  for (const std::int32_t v : path) {
    out << " " << v;
  }
  out << " (total " << total << ")" << lineEnd;
}

void writePath(const Invocation& run, const FlowResult& soFar) {
  writePathOf(run, soFar.augmentCount, val[sink], pathFromSource(), soFar.totalFlow);
}

// Pushes flow along the widest paths until none is left, telling --paths
// and the page of each augmentation.
FlowResult solve(Invocation& run) {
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

// Writes the lines of --paths of another algorithm than the widest search
// as it makes its augmentations.
class PathWriter : public RunObserver {
 public:
  explicit PathWriter(const Invocation& run) : run_(run) {}
  void augmented(std::int64_t amount, std::span<const std::int32_t> path) override {
    total_ += amount;
    writePathOf(run_, ++count_, amount, path, total_);
  }

 private:
  const Invocation& run_;
  std::int64_t count_ = 0;
  std::int64_t total_ = 0;
};

// Solves the loaded network by the algorithm asked for, other than the
// widest search, as a value, telling the trace and --paths of its steps;
// puts its flow into the flow table, which the reports read.
::Run solveByAlgorithm(Invocation& run) {
  const Network network = loadedNetwork();
  PathWriter paths(run);
  Observers told;
  if (run.options.paths) {
    told.add(paths);
  }
  if (run.steps) {
    told.add(*run.steps);
  }
  RunTrace trace(standardOutput, &told);
  RunObserver& observer = traceOn != 0 ? static_cast<RunObserver&>(trace) : told;
  ::Run solved = run.options.algorithm->solve(network, observer);
  if (traceOn != 0) {
    trace.finish();
  }
  putFlowInTable(network, solved);
  return solved;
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

// What the run leaves for its reports: the result, the settled flow and
// the minimum cut.
struct Solved {
  FlowResult result;
  const MinimumCut& cut;
  // The run of another algorithm than the widest search, which made it.
  const ::Run* byAlgorithm = nullptr;

  std::int64_t augmentations() const {
    return byAlgorithm != nullptr ? byAlgorithm->counts.augmentations : result.augmentCount;
  }
};

// The empty line and the result line, with the counts of the algorithm.
void writeResultOf(TextOut& out, const Solved& solved) {
  if (solved.byAlgorithm == nullptr) {
    writeResult(out, solved.result);
    return;
  }
  writeRunResult(out, *solved.byAlgorithm);
}

void writeSolutionOf(TextOut& out, const Options& options, const Solved& solved) {
  writeSolution(out, networkName(options), solved.augmentations(), solved.result.totalFlow,
                settledFlow());
}

void writePicture(TextOut& out, const Solved& solved) {
  writeFlowPicture(out, solved.cut, settledFlow(), solved.result.totalFlow);
}

// The picture rendered by Graphviz in `format` into `path`.
bool saveRendering(const char* path, const char* format, const Solved& solved) {
  const Rendering rendering =
      renderWithGraphviz(layoutEngineFor(vertexCount, joinedPairCount()), format,
                         [&solved](TextOut& out) { writePicture(out, solved); });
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

bool saveOne(Invocation& run, const PlannedFile& file, const Solved& solved) {
  switch (file.kind) {
    case FileKind::Picture:
      return saveFile(file.path, [&solved](TextOut& out) { writePicture(out, solved); });
    case FileKind::Svg:
      return saveRendering(file.path, "svg", solved);
    case FileKind::Png:
      return saveRendering(file.path, "png", solved);
    case FileKind::Steps:
      if (!run.steps->holdsEveryAugmentation()) {
        writeProblem(file.path, "warning: the run made " +
                                    std::to_string(run.steps->augmentationCount()) +
                                    " augmentations, more than a page holds: it shows the first " +
                                    std::to_string(FrameRoom) + ", then the maximum flow");
      }
      return saveFile(file.path, [&](TextOut& out) {
        run.steps->writePage(out, networkName(run.options), solved.cut, settledFlow(),
                             solved.result.totalFlow,
                             layOutPage(run.steps->edges(), GraphvizLayoutSeconds),
                             {PageMarkup, PageScript, PageStyle, PageEngine});
      });
    case FileKind::Solution:
      return saveFile(file.path, [&](TextOut& out) { writeSolutionOf(out, run.options, solved); });
  }
  return false;
}

// Every file of the plan, each tried whatever became of the others.
bool saveFiles(Invocation& run, const Solved& solved) {
  bool saved = true;
  for (const PlannedFile& file : run.plan.files) {
    saved = saveOne(run, file, solved) && saved;
  }
  return saved;
}

// Whether any output shows the minimum cut, which is then made once.
bool cutShown(const Options& options, const OutputPlan& plan) {
  if (options.cut || plan.owner == StandardOutputOwner::Picture) {
    return true;
  }
  return std::any_of(plan.files.begin(), plan.files.end(),
                     [](const PlannedFile& file) { return file.kind != FileKind::Solution; });
}

// What standard output holds, by its owner.
void writeStandardOutput(const Invocation& run, const Solved& solved) {
  const Options& options = run.options;
  const FlowResult& result = solved.result;
  switch (run.plan.owner) {
    case StandardOutputOwner::Json: {
      JsonReport report{solved.augmentations(), result.totalFlow,
                        options.cut ? &solved.cut : nullptr,
                        options.flows ? &settledFlow() : nullptr, options.paths};
      if (const ::Run* byAlgorithm = solved.byAlgorithm) {
        report.algorithm = byAlgorithm->algorithm->name;
        report.phases = byAlgorithm->counts.phases;
        report.pushes = byAlgorithm->counts.pushes;
        report.relabels = byAlgorithm->counts.relabels;
      }
      writeJson(standardOutput, report);
      return;
    }
    case StandardOutputOwner::Picture:
      writeResultOf(standardError, solved);
      writePicture(standardOutput, solved);
      return;
    case StandardOutputOwner::Solution:
      writeResultOf(standardError, solved);
      writeSolutionOf(standardOutput, options, solved);
      return;
    case StandardOutputOwner::ResultText:
    case StandardOutputOwner::CheckAnswer:
    case StandardOutputOwner::Comparison:
      break;
  }
  writeResultOf(standardOutput, solved);
  if (options.cut) {
    writeMinimumCut(standardOutput, solved.cut);
  }
  if (options.flows) {
    writeEdgeFlows(standardOutput, settledFlow());
  }
}

}  // namespace

int runMaxflow(const Options& options, const OutputPlan& plan) {
  if (options.build != nullptr) {
    useBuild(*options.build);
  }
  if (options.checkScore != nullptr) {
    return checkScoreFile(options.checkScore);
  }
  if (options.generate) {
    standardOutput << practiceText(practiceNetwork(*options.generate),
                                   options.format == Options::Format::Dimacs);
    return 0;
  }
  Invocation run(options, plan);
  if (!loadTheNetwork(run) || !acceptWarnings(run)) {
    return 1;
  }
  traceOn = traceSwitch(options, plan);
  if (plan.owner == StandardOutputOwner::CheckAnswer) {
    return checkFlowFile(options.check, options.json);
  }
  if (plan.owner == StandardOutputOwner::Comparison) {
    return compareAlgorithms(standardOutput, options.compared, options.json);
  }
  run.pathsOut = plan.resultToStandardError() ? &standardError : &standardOutput;
  if (plan.owner == StandardOutputOwner::Json && options.paths) {
    openJsonWithPaths(standardOutput);
  }
  if (writesAPage(plan)) {
    run.steps.emplace(*options.algorithm);
    if (run.practice && isLoaded(*run.practice)) {
      run.steps->nameRecipe(recipeText(run.practice->recipe));
    }
  }
  std::optional<::Run> byAlgorithm;
  FlowResult result{};
  if (options.algorithm == &widestAlgorithm()) {
    result = solve(run);
  } else {
    byAlgorithm = solveByAlgorithm(run);
    result.totalFlow = byAlgorithm->value;
  }
  // The cut is the certificate of the maximum: one whose capacity is not
  // the flow's value would prove nothing, and is never shown. Another
  // algorithm's is what its final residual network reaches.
  const bool shown = cutShown(options, plan);
  MinimumCut cut;
  if (shown) {
    cut = byAlgorithm ? minimumCutOf(sourceSideMarks(*byAlgorithm).data()) : minimumCutOf(intree);
  }
  if (const auto fault = shown ? cutFault(cut, result.totalFlow) : std::nullopt) {
    standardOutput.flush();
    writeErrorLine("maxflow: internal error: " + *fault);
    return 1;
  }
  const Solved solved{result, cut, byAlgorithm ? &*byAlgorithm : nullptr};
  writeStandardOutput(run, solved);
  standardOutput.flush();
  return saveFiles(run, solved) ? 0 : 1;
}
