// The program's engine in the step-by-step page: the readers, the searches,
// the augmentation, the trace, the step recorder and the own layout,
// built to WebAssembly. The page's script hands it a network's text in
// memory, calls an export, and reads what the call wrote: the trace on
// file 1, the warnings and refusals on file 2, the result on file 3.
//
// Debian's WebAssembly C++ library has no exceptions, so the readers'
// refusals cannot unwind here: __cxa_throw below writes the refusal's
// message and hands control back to the page's script through the
// imported `abandon`, which throws a JavaScript error. The instance is left
// mid-call, and the script starts a fresh one for the next call.
#include "console/console.hpp"
#include "flow/algorithms.hpp"
#include "flow/augment.hpp"
#include "flow/run.hpp"
#include "flow/run_trace.hpp"
#include "flow/search.hpp"
#include "flow/search_state.hpp"
#include "network/dimacs_reader.hpp"
#include "network/network.hpp"
#include "network/network_input.hpp"
#include "network/network_value.hpp"
#include "network/oddities.hpp"
#include "network/reader.hpp"
#include "network/token_reader.hpp"
#include "practice/practice_network.hpp"
#include "report/comparison.hpp"
#include "report/minimum_cut.hpp"
#include "report/reports.hpp"
#include "steps/page_layout.hpp"
#include "steps/sha256.hpp"
#include "steps/steps_page.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace {

// What the page asks the engine to read, and the places of its vertices.
std::vector<char> text;
std::vector<double> places;
std::vector<char> nameText;
std::vector<char> algorithmText;
std::vector<char> shapeText;

TextOut result(3);
// The flows of the network solve solved last, four numbers an edge (tail,
// head, capacity, flow) in the order of --flows, which the script reads
// from memory: as text, a dense network's flows cost it more to write and
// to parse than to solve.
std::vector<std::int32_t> flows;

enum class Format { Maxflow = 0, Dimacs = 1 };

// Loads the text as `format`, named `name` in messages; the warnings go to
// file 2 as the command line writes them, unless `again` (they were said
// once). False when refused.
bool load(Format format, std::string_view name, bool again = false) {
  NetworkInput input(std::string_view(text.data(), text.size()));
  const std::optional<std::string> refusal =
      format == Format::Dimacs ? loadDimacsNetwork(input, name, true) : loadNetwork(input, name);
  if (refusal) {
    writeErrorLine(*refusal);
    return false;
  }
  if (again) {
    return true;
  }
  for (const ReadWarning& warning : lastLoadWarnings()) {
    writeProblem(warning.place, "warning: " + warning.text);
  }
  return true;
}

// The minimum cut of the run just made, around the vertices `side` marks,
// which must prove its value.
std::optional<MinimumCut> provenCut(const std::int32_t* side, std::int64_t value) {
  MinimumCut cut = minimumCutOf(side);
  if (const auto fault = cutFault(cut, value)) {
    writeErrorLine("maxflow: internal error: " + *fault);
    return std::nullopt;
  }
  return cut;
}

std::string_view nameOf(const char* name) { return name[0] == '\0' ? "network" : name; }

// The algorithm of the name, the widest search for none; says so where
// there is no such algorithm.
const Algorithm* namedAlgorithm(const char* algorithmName) {
  const std::string_view named = algorithmName[0] == '\0' ? "widest" : algorithmName;
  const Algorithm* algorithm = algorithmNamed(named);
  if (algorithm == nullptr) {
    writeErrorLine("maxflow: no algorithm is named '" + std::string(named) + "'");
  }
  return algorithm;
}

// A rule whose augmentations only the maximum flow bounds makes at most
// that many, each a search of up to every arc. Where that is more work
// than the page does in a moment, the page would stop answering for as
// long as the rule runs: it shows the widest path's run instead, and says
// so (the note returned; none where the rule runs). On small capacities,
// the rule's own lesson, it runs. Solves the network loaded by the widest
// search to know.
constexpr std::int64_t SlowRuleWork = 1000000000;
std::string slowRuleNote(const Algorithm& algorithm) {
  std::int64_t edges = 0;
  forEachEdge([&edges](std::int32_t, std::int32_t) { ++edges; });
  const std::int64_t bound = augmentUntilMaximal().totalFlow;
  if (bound * std::max<std::int64_t>(edges, 1) <= SlowRuleWork) {
    return "";
  }
  const std::string name(algorithm.name);
  return "The " + name + " rule could make up to " + withSeparators(bound) +
         " augmentations on this network, each a search of its " + withSeparators(edges) +
         " edges: more than the page does without stopping to answer. It shows the widest "
         "path's run instead; choose another rule in the menu, or run maxflow -a " +
         name + " on the command line.";
}

}  // namespace

// What the page's script calls, by these names. Each returns 0 when its
// network was solved and 1 when it was refused.
extern "C" {

// Room for `size` bytes of network text, which the script fills before it
// calls solve or page.
__attribute__((export_name("text"))) char* textOfSize(std::size_t size) {
  text.assign(size, '\0');
  return text.data();
}

// Room for the name of the network, which messages give, ending in a NUL.
__attribute__((export_name("name"))) char* nameOfSize(std::size_t size) {
  nameText.assign(size, '\0');
  return nameText.data();
}

// Room for the places (x, y) of `count` vertices, from vertex 1, for page.
__attribute__((export_name("places"))) double* placesOfCount(std::size_t count) {
  places.assign(2 * count, 0.0);
  return places.data();
}

// Room for the name of the algorithm that solve takes, ending in a NUL.
__attribute__((export_name("algorithm"))) char* algorithmOfSize(std::size_t size) {
  algorithmText.assign(size, '\0');
  return algorithmText.data();
}

// Room for the shape of the drawing the page shows (StepRecorder::writeRun),
// ending in a NUL: a run of that shape leaves its drawing out.
__attribute__((export_name("shape"))) char* shapeOfSize(std::size_t size) {
  shapeText.assign(size, '\0');
  return shapeText.data();
}

// Keeps the flows of the network solved for the script, and writes its
// report as --json --cut does.
void writeSolved(const JsonReport& report) {
  flows.clear();
  forEachEdgeFlow(settledFlow(), [](std::int32_t tail, std::int32_t head, std::int32_t capacity,
                                    std::int32_t flow) {
    flows.insert(flows.end(), {tail, head, capacity, flow});
  });
  writeJson(result, report);
}

// Solves the text by the algorithm named (the widest search when none is)
// as --json --cut does, naming the algorithm too, into file 3, and keeps
// its flows (export flows); with `trace`, writes on file 1 what --trace
// prints.
__attribute__((export_name("solve"))) int solve(int format, int trace, const char* name,
                                                const char* algorithmName) {
  const Algorithm* algorithm = namedAlgorithm(algorithmName);
  if (algorithm == nullptr) {
    return 1;
  }
  if (!load(static_cast<Format>(format), nameOf(name))) {
    return 1;
  }
  if (algorithm->solve == nullptr) {
    traceOn = trace != 0 ? 1 : 0;
    const FlowResult flowResult = augmentUntilMaximal();
    traceOn = 0;
    const std::optional<MinimumCut> cut = provenCut(intree, flowResult.totalFlow);
    if (!cut) {
      return 1;
    }
    if (trace != 0) {
      writeResult(standardOutput, flowResult);
    }
    writeSolved({flowResult.augmentCount, flowResult.totalFlow, &*cut, nullptr, false,
                 algorithm->name, 0, 0, 0});
  } else {
    const Network network = loadedNetwork();
    RunObserver quiet;
    RunTrace traced(standardOutput, nullptr);
    const Run run = algorithm->solve(network, trace != 0 ? traced : quiet);
    putFlowInTable(network, run);
    const std::optional<MinimumCut> cut = provenCut(sourceSideMarks(run).data(), run.value);
    if (!cut) {
      return 1;
    }
    if (trace != 0) {
      traced.finish();
      writeRunResult(standardOutput, run);
    }
    writeSolved({run.counts.augmentations, run.value, &*cut, nullptr, false, algorithm->name,
                 run.counts.phases, run.counts.pushes, run.counts.relabels});
  }
  standardOutput.flush();
  return result.flush() ? 0 : 1;
}

// The flows that solve kept, and how many edges they are of.
__attribute__((export_name("flows"))) const std::int32_t* flowNumbers() { return flows.data(); }
__attribute__((export_name("flowCount"))) std::size_t flowCount() { return flows.size() / 4; }

// Writes into file 3 the table of what every algorithm does on the text,
// as --compare --json writes it.
__attribute__((export_name("compare"))) int compare(int format, const char* name) {
  if (!load(static_cast<Format>(format), nameOf(name))) {
    return 1;
  }
  std::vector<const Algorithm*> every;
  for (const Algorithm& algorithm : algorithms()) {
    every.push_back(&algorithm);
  }
  const int status = compareAlgorithms(result, every, true);
  return result.flush() ? status : 1;
}

// Writes into file 3 the SHA-256 of the text, in hexadecimal: the digest
// of a score the page saves, which --check-score checks.
__attribute__((export_name("digest"))) int digest() {
  result << sha256Hex(std::string_view(text.data(), text.size()));
  return result.flush() ? 0 : 1;
}

// Writes into file 3 the network for practice that the text's recipe,
// KIND,VERTICES,SEED[,DIFFICULTY], makes, as --generate does.
__attribute__((export_name("generate"))) int generate(int format) {
  const ParsedRecipe parsed = parsePracticeRecipe(std::string_view(text.data(), text.size()));
  if (!parsed.recipe) {
    writeErrorLine("maxflow: " + parsed.problem);
    return 1;
  }
  result << practiceText(practiceNetwork(*parsed.recipe), format == 1);
  return result.flush() ? 0 : 1;
}

// Writes into file 3 what the step-by-step page draws the text's page
// from (StepRecorder::writeRun), for the algorithm named (the widest search when none is): its
// vertices where places puts them when it holds one for each, else by the own layout.
__attribute__((export_name("run"))) int pageRun(int format, const char* name,
                                                const char* algorithmName) {
  const Algorithm* algorithm = namedAlgorithm(algorithmName);
  // A practice network, which its first line names, is drawn again before
  // the text is loaded (drawing it loads the tables), for its page to keep
  // its recipe where it is that network.
  const std::string_view whole(text.data(), text.size());
  const auto recipe = recipeOfFirstLine(whole.substr(0, whole.find('\n')));
  const std::optional<PracticeNetwork> practice =
      recipe ? std::optional(practiceNetwork(*recipe)) : std::nullopt;
  if (algorithm == nullptr || !load(static_cast<Format>(format), nameOf(name))) {
    return 1;
  }
  std::string instead;
  if (algorithm->page.boundedByFlow) {
    instead = slowRuleNote(*algorithm);
    algorithm = instead.empty() ? algorithm : &widestAlgorithm();
    load(static_cast<Format>(format), nameOf(name), true);  // without the flow found
  }
  StepRecorder steps(*algorithm);
  if (practice && isLoaded(*practice)) {
    steps.nameRecipe(recipeText(practice->recipe));
  }
  const PageRunResult solved = solveForPage(*algorithm, steps);
  const std::int64_t totalFlow = solved.value;
  const std::optional<MinimumCut> cut = provenCut(solved.sourceSide.data(), totalFlow);
  if (!cut) {
    return 1;
  }
  PageLayout layout;
  if (places.size() == 2 * static_cast<std::size_t>(vertexCount)) {
    std::vector<PagePoint> at(1, PagePoint{0, 0});
    for (std::size_t i = 0; i < places.size(); i += 2) {
      at.push_back({places[i], places[i + 1]});
    }
    layout = layOutAt(steps.edges(), std::move(at));
  } else {
    layout = layOutByDistance(steps.edges());
  }
  steps.writeRun(result, nameOf(name), *cut, settledFlow(), totalFlow, layout,
                 shapeText.empty() ? "" : shapeText.data(), instead);
  return result.flush() ? 0 : 1;
}

// Hands control back to the page's script, which throws.
[[noreturn]] __attribute__((import_module("env"), import_name("abandon"))) void abandon();

// NOLINTBEGIN(bugprone-reserved-identifier): the C++ runtime's own names
void* __cxa_allocate_exception(std::size_t size) noexcept { return std::malloc(size); }

// A backstop only: the readers give their refusals as values, and nothing
// else the engine runs throws but the standard library out of memory. The
// script reports it as the engine's failure and starts a fresh one.
[[noreturn]] void __cxa_throw(void* /*thrown*/, std::type_info* /*type*/,
                              void (* /*destroy*/)(void*)) {
  writeErrorLine("maxflow: internal error: the engine could not go on");
  abandon();
}
// NOLINTEND(bugprone-reserved-identifier)
}
