// The plan of a run's outputs and its refusals.
#include "cli/output_plan.hpp"

#include "files/safe_write.hpp"

#include <unistd.h>

#include <optional>
#include <string_view>
#include <utility>

namespace {

bool isStandardOutput(const char* path) { return path != nullptr && std::string_view(path) == "-"; }

// The owners that the options claim besides the result text.
std::vector<StandardOutputOwner> claimedOwners(const Options& options) {
  std::vector<StandardOutputOwner> owners;
  if (options.check != nullptr) {
    owners.push_back(StandardOutputOwner::CheckAnswer);
  }
  if (!options.compared.empty()) {
    owners.push_back(StandardOutputOwner::Comparison);
  }
  if (owners.empty() && options.json) {
    owners.push_back(StandardOutputOwner::Json);
  }
  if (isStandardOutput(options.picture)) {
    owners.push_back(StandardOutputOwner::Picture);
  }
  if (isStandardOutput(options.solution)) {
    owners.push_back(StandardOutputOwner::Solution);
  }
  return owners;
}

// What the check, which does not solve, cannot do: it writes no file and
// no report of a run.
const char* checkConflict(const Options& options) {
  if (options.cut || options.flows || options.paths || options.picture != nullptr ||
      options.svg != nullptr || options.png != nullptr || options.steps != nullptr ||
      options.solution != nullptr || options.trace == Options::Trace::Always) {
    return "--check checks a flow instead of solving, so it goes with none of --cut, --flows, "
           "--paths, --dot, --svg, --png, --steps, --solution and --trace";
  }
  if (isStandardOutput(options.check) &&
      (options.file == nullptr || std::string_view(options.file) == "-")) {
    return "--check=- reads the flow from standard input, so the network needs FILE";
  }
  return nullptr;
}

// What the comparison, which writes no report of one run, cannot do.
const char* comparisonConflict(const Options& options) {
  if (options.cut || options.flows || options.paths || options.picture != nullptr ||
      options.svg != nullptr || options.png != nullptr || options.steps != nullptr ||
      options.solution != nullptr || options.trace == Options::Trace::Always ||
      options.algorithm != &widestAlgorithm()) {
    return "--compare prints one table of the algorithms' work, so it goes with none of --cut, "
           "--flows, --paths, --dot, --svg, --png, --steps, --solution, --trace and "
           "--algorithm";
  }
  if (options.json && options.file == nullptr) {
    return "--compare --json keeps standard output for the document, so it needs FILE (or - "
           "for standard input) instead of the prompt";
  }
  return nullptr;
}

// What an algorithm other than the widest search cannot do: the check
// follows the widest search.
const char* algorithmConflict(const Options& options) {
  const Algorithm& algorithm = *options.algorithm;
  if (&algorithm == &widestAlgorithm()) {
    return nullptr;
  }
  if (options.check != nullptr) {
    return "--check judges a flow by the widest augmenting path it leaves, so it goes with no "
           "other --algorithm";
  }
  if (options.paths && !algorithm.augmentsPaths) {
    return "push-relabel pushes flow vertex by vertex along no path, so it goes without "
           "--paths";
  }
  return nullptr;
}

// What an owner of standard output other than the result text cannot go
// with.
const char* ownerConflict(const Options& options, StandardOutputOwner owner) {
  if (owner == StandardOutputOwner::Picture && (options.cut || options.flows)) {
    return "--dot=- keeps standard output for the picture alone, so it goes with none of "
           "--cut, --flows and --json";
  }
  if (owner == StandardOutputOwner::Solution && (options.cut || options.flows)) {
    return "--solution=- keeps standard output for the solution alone, so it goes with none "
           "of --cut, --flows, --json, --dot=- and --trace";
  }
  if (options.file == nullptr) {
    return "--json, --dot=- and --solution=- keep standard output for themselves, so they "
           "need FILE (or - for standard input) instead of the prompt";
  }
  if (options.trace == Options::Trace::Always && owner != StandardOutputOwner::CheckAnswer) {
    return "--json, --dot=- and --solution=- keep standard output for themselves, so they go "
           "without --trace";
  }
  return nullptr;
}

// An output file asked for, and the file it would write.
struct ClaimedFile {
  const char* option;
  const char* path;
  OutputTarget target;
};

// Why `file` cannot be written beside the others of the run, if it cannot:
// one would overwrite another, whatever names they are given (a link, a
// hard link, ./, ..), or the file that standard output or standard error
// has open, which the run writes too.
std::optional<std::string> clashOf(const ClaimedFile& file,
                                   const std::vector<ClaimedFile>& earlier) {
  for (const ClaimedFile& other : earlier) {
    if (overwriteEachOther(file.target, other.target)) {
      return std::string(other.option) + "=" + other.path + " and " + file.option + "=" +
             file.path + " name one file: name a file for each";
    }
  }
  for (const auto& [fd, stream] :
       {std::pair{STDOUT_FILENO, "standard output"}, std::pair{STDERR_FILENO, "standard error"}}) {
    if (overwriteEachOther(file.target, openTargetOf(fd))) {
      return std::string(file.option) + "=" + file.path + " names the file that " + stream +
             " writes: name another file";
    }
  }
  return std::nullopt;
}

// The files, or why they cannot be written: each needs a name, and no two
// outputs may write the same file.
std::variant<std::vector<PlannedFile>, std::string> plannedFiles(const Options& options) {
  struct Asked {
    FileKind kind;
    const char* option;
    const char* path;
    bool standardOutputToo;  // "-" means standard output
  };
  const Asked asked[] = {{FileKind::Picture, "--dot", options.picture, true},
                         {FileKind::Svg, "--svg", options.svg, false},
                         {FileKind::Png, "--png", options.png, false},
                         {FileKind::Steps, "--steps", options.steps, false},
                         {FileKind::Solution, "--solution", options.solution, true}};
  std::vector<PlannedFile> files;
  std::vector<ClaimedFile> claimedFiles;
  for (const Asked& each : asked) {
    if (each.path == nullptr || (each.standardOutputToo && isStandardOutput(each.path))) {
      continue;
    }
    if (*each.path == '\0') {
      return std::string(each.option) + " needs the name of a file";
    }
    if (isStandardOutput(each.path)) {
      return std::string(each.option) + " writes a file, not standard output (-)";
    }
    const ClaimedFile claimed{each.option, each.path, outputTargetOf(each.path)};
    if (auto clash = clashOf(claimed, claimedFiles)) {
      return *std::move(clash);
    }
    claimedFiles.push_back(claimed);
    files.push_back({each.kind, each.path});
  }
  return files;
}

// Whether the options ask for a network to be read, solved, checked or
// reported on: what --generate and --check-score, which do none of it, go
// without.
bool asksForARun(const Options& options) {
  return options.file != nullptr || options.cut || options.flows || options.paths ||
         options.picture != nullptr || options.svg != nullptr || options.png != nullptr ||
         options.steps != nullptr || options.solution != nullptr || options.check != nullptr ||
         options.json || !options.compared.empty() || options.algorithm != &widestAlgorithm() ||
         options.trace != Options::Trace::BySize;
}

}  // namespace

std::variant<OutputPlan, std::string> planOutputs(const Options& options) {
  if (options.checkScore != nullptr &&
      (asksForARun(options) || options.generate || options.strict ||
       options.format != Options::Format::Maxflow)) {
    return std::string(
        "--check-score checks a score instead of solving: the file holds its network, so it goes "
        "with no other option and no FILE");
  }
  if (options.generate && asksForARun(options)) {
    return std::string(
        "--generate writes a network to standard output instead of solving, so it goes with "
        "--format alone, and no FILE");
  }
  if (options.check != nullptr && *options.check == '\0') {
    return std::string("--check needs the name of a file");
  }
  auto files = plannedFiles(options);
  if (const auto* problem = std::get_if<std::string>(&files)) {
    return *problem;
  }
  if (const char* problem = algorithmConflict(options)) {
    return std::string(problem);
  }
  OutputPlan plan;
  plan.files = std::get<std::vector<PlannedFile>>(std::move(files));
  const std::vector<StandardOutputOwner> owners = claimedOwners(options);
  if (owners.size() > 1) {
    return std::string(
        "--json, --dot=-, --solution=-, --check and --compare each keep standard output for "
        "themselves: ask for one of them");
  }
  if (owners.empty()) {
    return plan;
  }
  plan.owner = owners.front();
  if (plan.owner == StandardOutputOwner::Comparison) {
    if (const char* problem = comparisonConflict(options)) {
      return std::string(problem);
    }
    return plan;
  }
  if (plan.owner == StandardOutputOwner::CheckAnswer) {
    if (const char* problem = checkConflict(options)) {
      return std::string(problem);
    }
    return plan;
  }
  if (const char* problem = ownerConflict(options, plan.owner)) {
    return std::string(problem);
  }
  return plan;
}
