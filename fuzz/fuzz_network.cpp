// Feeds arbitrary bytes to the network readers of both formats as a file
// and solves what they accept: every input must end in a refusal or in a
// maximum flow that passes the self-check and equals an independent
// algorithm's. The same bytes are also a flow file for the checker on the
// twelve-vertex example, whose answer must agree with its maximum.
#include "check/flow_check.hpp"
#include "flow/augment.hpp"
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "report/reports.hpp"
#include "testing/flow_check.hpp"
#include "testing/json_check.hpp"
#include "testing/network_text.hpp"
#include "testing/reference_flow.hpp"

#include <fcntl.h>
#include <sys/mman.h>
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

// What `write` writes, through a file in memory.
template <typename Write>
std::string writtenBy(Write write) {
  const int fd = ::memfd_create("report", MFD_CLOEXEC);
  if (fd < 0) {
    fail("report", "no file in memory");
  }
  {
    TextOut out(fd);
    write(out);
    if (!out.flush()) {
      fail("report", "cannot write to the file in memory");
    }
  }
  std::string text;
  char piece[65536];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = ::read(fd, piece, sizeof piece)) > 0;) {
    text.append(piece, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// Every report of the solved network: the cut's capacity must be the
// maximum, the JSON document must be JSON, the others must be written.
void checkReports(const FlowResult& result) {
  const MinimumCut minimumCut = minimumCutOf(intree);
  const std::string cut = writtenBy([&](TextOut& out) { writeMinimumCut(out, minimumCut); });
  if (source != sink) {
    const std::size_t at = cut.rfind("Cut capacity: ");
    if (at == std::string::npos || std::stoll(cut.substr(at + 14)) != result.totalFlow) {
      fail("cut", "its capacity differs from the maximum " + std::to_string(result.totalFlow));
    }
  }
  if (writtenBy([](TextOut& out) { writeEdgeFlows(out, settledFlow()); }).empty() ||
      writtenBy([&](TextOut& out) {
        writeFlowPicture(out, minimumCut, settledFlow(), result.totalFlow);
      }).empty()) {
    fail("reports", "the flows or the picture are empty");
  }
  const std::string json = writtenBy([&](TextOut& out) {
    writeJson(out, {result.augmentCount, result.totalFlow, &minimumCut, &settledFlow()});
  });
  if (!isJsonDocument(json)) {
    fail("json", json.substr(0, 200));
  }
}

// Solves what a reader accepted and checks it against Edmonds-Karp.
void solveAndCheck() {
  const std::int64_t expected = referenceMaxFlow();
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
  const int fd = ::memfd_create("flows", MFD_CLOEXEC);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::lseek(fd, 0, SEEK_SET) != 0) {
    fail("check", "cannot write the flow file in memory");
  }
  int status = -1;
  const std::string answer = writtenBy([&](TextOut& out) {
    TextOut discard(STDOUT_FILENO);  // /dev/null, as LLVMFuzzerInitialize made it
    status = checkFlows(fd, "flows", false, out, discard);
  });
  ::close(fd);
  const bool saysMaximum = answer.rfind("a maximum flow of value 23: ", 0) == 0;
  if ((status == 0) != saysMaximum || (status != 0 && status != 1 && status != 3)) {
    fail("check", "status " + std::to_string(status) + " for the answer " + answer);
  }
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
  if (!loadDimacsText(text, "fuzz")) {
    solveAndCheck();
  }
  if (loadText(text, "fuzz")) {
    return 0;  // refused: nothing is computed
  }
  const std::int64_t expected = referenceMaxFlow();
  solveAndCheck();
  if (vertexCount <= TraceLimit && tracedMaximum(text) != expected) {
    fail("traced maximum", "differs from Edmonds-Karp");
  }
  return 0;
}
