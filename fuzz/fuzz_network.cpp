// Feeds arbitrary bytes to the network readers of both formats as a file
// and solves what they accept: every input must end in a refusal or in a
// maximum flow that passes the self-check and equals an independent
// algorithm's. A DIMACS file is also read by the tests' own parser, apart
// from the program's reader and tables: the two must accept the same
// files, and the maximum is Edmonds-Karp's on what the file says; the
// checker then judges a flow of Edmonds-Karp cut short at a point the
// bytes choose. The same bytes are also a flow file for the checker on the
// twelve-vertex example, whose answer must agree with its maximum.
#include "check/flow_check.hpp"
#include "flow/algorithms.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "network/network_value.hpp"
#include "report/minimum_cut.hpp"
#include "report/reports.hpp"
#include "testing/arc_network.hpp"
#include "testing/flow_check.hpp"
#include "testing/json_check.hpp"
#include "testing/memory_file.hpp"
#include "testing/network_text.hpp"
#include "testing/reference_flow.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

// The traced search must find the same maximum on small
// networks. The trace goes to standard output, which the fuzzer does not
// use: LLVMFuzzerInitialize sends it to /dev/null.
std::int64_t tracedMaximum(std::string_view text) {
  if (loadText(text, "fuzz")) {
    fail("reload", "a second load of the same bytes was refused");
  }
  traceOn = 1;
  const FlowResult result = augmentUntilMaximal();
  traceOn = 0;
  return result.totalFlow;
}

// Every report of the solved network: the cut's capacity must be the
// maximum, the JSON document must be JSON, the others must be written.
void checkReports(const FlowResult& result) {
  const MinimumCut minimumCut = minimumCutOf(intree);
  if (minimumCut.exists && minimumCut.capacity != result.totalFlow) {
    fail("cut", "its capacity differs from the maximum " + std::to_string(result.totalFlow));
  }
  if (writtenBy([&](TextOut& out) { writeMinimumCut(out, minimumCut); }).empty() ||
      writtenBy([](TextOut& out) { writeEdgeFlows(out, settledFlow()); }).empty() ||
      writtenBy([&](TextOut& out) {
        writeFlowPicture(out, minimumCut, settledFlow(), result.totalFlow);
      }).empty()) {
    fail("reports", "the cut, the flows or the picture are empty");
  }
  const std::string json = writtenBy([&](TextOut& out) {
    writeJson(out, {result.augmentCount, result.totalFlow, &minimumCut, &settledFlow()});
  });
  if (!isJsonDocument(json)) {
    fail("json", json.substr(0, 200));
  }
}

// Solves what a reader accepted and checks it against `expected`.
void solveAndCheck(std::int64_t expected) {
  traceOn = 0;
  const FlowResult result = augmentUntilMaximal();
  const std::string fault = checkMaximumFlow(result.totalFlow);
  if (!fault.empty()) {
    fail("self-check", fault);
  }
  if (result.totalFlow != expected) {
    fail("maximum",
         std::to_string(result.totalFlow) + " but Edmonds-Karp finds " + std::to_string(expected));
  }
  checkReports(result);
}

// The checker's status on the flow file `bytes`, with its answer.
int checkerStatus(std::string_view bytes, std::string& answer) {
  const int fd = memoryFileWith(bytes);
  if (fd < 0) {
    fail("check", "cannot write the flow file in memory");
  }
  int status = -1;
  answer = writtenBy([&](TextOut& out) {
    TextOut discard(STDOUT_FILENO);  // /dev/null, as LLVMFuzzerInitialize made it
    status = checkFlows(fd, "flows", false, out, discard);
  });
  ::close(fd);
  return status;
}

constexpr std::string_view Twelve =
    "Twelve-vertex network\n\nvertices edges 12 21\nsource 1 ;\nsink 12 ;\n"
    "e 1 2 10\ne 1 3 8\ne 1 4 6\ne 2 5 4\ne 2 6 7\ne 3 6 3\ne 3 7 5\ne 4 7 6\ne 4 8 2\n"
    "e 5 9 5\ne 6 9 4\ne 6 10 6\ne 7 10 3\ne 7 11 7\ne 8 11 4\ne 9 12 8\ne 10 12 6\n"
    "e 11 12 9\ne 5 6 2\ne 10 9 3\ne 12 4 5\n";

// The bytes as a flow file for the twelve-vertex example, whose maximum is
// 23: the checker calls only a flow of value 23 maximum.
void checkAsFlowFile(std::string_view bytes) {
  if (loadText(Twelve, "twelve")) {
    fail("check", "the twelve-vertex example was refused");
  }
  std::string answer;
  const int status = checkerStatus(bytes, answer);
  const bool saysMaximum = answer.rfind("a maximum flow of value 23: ", 0) == 0;
  if ((status == 0) != saysMaximum || (status != 0 && status != 1 && status != 3)) {
    fail("check", "status " + std::to_string(status) + " for the answer " + answer);
  }
}

// The flow of Edmonds-Karp after a number of augmentations that the bytes
// choose: the checker calls it maximum exactly when it is.
void checkCutShortFlow(std::string_view text, const ArcNetwork& network, const ArcFlow& maximum) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  const auto made =
      static_cast<std::int64_t>(hash % static_cast<std::uint64_t>(maximum.augmentations + 1));
  const ArcFlow flow = edmondsKarp(network, made);
  if (loadDimacsText(text, "fuzz")) {
    fail("reload", "a second load of the same DIMACS bytes was refused");
  }
  std::string answer;
  const int status = checkerStatus(solutionLines(network, flow), answer);
  const bool maximal = flow.value == maximum.value;
  if (status != (maximal ? 0 : 3) ||
      (answer.rfind("a maximum flow of value ", 0) == 0) != maximal) {
    fail("check of a flow of Edmonds-Karp", "value " + std::to_string(flow.value) + " of " +
                                                std::to_string(maximum.value) + ": status " +
                                                std::to_string(status) + ", " + answer);
  }
}

// Every algorithm of the registry but the widest search on `network`: the
// maximum `expected`, and a cut of that capacity around the side its final
// residual network reaches. The depth-first rule may need as many
// augmentations as the value, so it runs only where that stays small.
void checkAlgorithms(const Network& network, std::int64_t expected) {
  for (const Algorithm& algorithm : algorithms()) {
    if (algorithm.solve == nullptr || (algorithm.solve == solveDepthFirst && expected > 1000000)) {
      continue;
    }
    RunObserver quiet;
    const Run run = algorithm.solve(network, quiet);
    if (run.value != expected) {
      fail(algorithm.name, "differs from Edmonds-Karp: " + std::to_string(run.value) + " for " +
                               std::to_string(expected));
    }
    std::int64_t cut = 0;
    for (const Arc& arc : network.arcs) {
      if (network.source != network.sink && run.sourceSide[static_cast<std::size_t>(arc.tail)] &&
          !run.sourceSide[static_cast<std::size_t>(arc.head)] && arc.capacity > 0) {
        cut += arc.capacity;
      }
    }
    if (network.source != network.sink && cut != run.value) {
      fail(algorithm.name,
           "its cut has capacity " + std::to_string(cut) + ", not " + std::to_string(run.value));
    }
  }
}

// The network the tests' own parser read, as a value.
Network networkOf(const ArcNetwork& arcs) {
  Network network{static_cast<std::int32_t>(arcs.nodes),
                  static_cast<std::int32_t>(arcs.source),
                  static_cast<std::int32_t>(arcs.sink),
                  {}};
  for (const ArcOfNetwork& arc : arcs.arcs) {
    network.arcs.push_back({static_cast<std::int32_t>(arc.tail),
                            static_cast<std::int32_t>(arc.head),
                            static_cast<std::int32_t>(arc.capacity)});
  }
  return network;
}

// The DIMACS reader against the tests' own parser.
void checkDimacs(std::string_view text) {
  const bool refused = loadDimacsText(text, "fuzz").has_value();
  const auto network = parseArcNetwork(text);
  if (refused != !network.has_value()) {
    fail("dimacs", refused ? "the reader refused what the format allows"
                           : "the reader accepted what the format refuses");
  }
  if (refused) {
    return;
  }
  if (vertexCount != network->nodes || source != network->source || sink != network->sink) {
    fail("dimacs", "the reader's counts, source or sink differ from the file's");
  }
  const ArcFlow maximum = edmondsKarp(*network);
  checkAlgorithms(networkOf(*network), maximum.value);
  solveAndCheck(maximum.value);
  checkCutShortFlow(text, *network, maximum);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (discard < 0 || ::dup2(discard, STDOUT_FILENO) < 0) {
    fail("start", "cannot send standard output to /dev/null");
  }
  ::close(discard);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkAsFlowFile(text);
  checkDimacs(text);
  if (loadText(text, "fuzz")) {
    return 0;  // refused: nothing is computed
  }
  const std::int64_t expected = referenceMaxFlow();
  checkAlgorithms(loadedNetwork(), expected);
  solveAndCheck(expected);
  if (vertexCount <= TraceLimit && tracedMaximum(text) != expected) {
    fail("traced maximum", "differs from Edmonds-Karp");
  }
  return 0;
}
