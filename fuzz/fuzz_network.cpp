// Feeds arbitrary bytes to the network reader as a file and solves what it
// accepts. Every input must end in a refusal or in a maximum flow that
// passes the self-check and equals an independent algorithm's.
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
  const std::string cut = writtenBy([](TextOut& out) { writeMinimumCut(out, intree); });
  if (source != sink) {
    const std::size_t at = cut.rfind("Cut capacity: ");
    if (at == std::string::npos || std::stoll(cut.substr(at + 14)) != result.totalFlow) {
      fail("cut", "its capacity differs from the maximum " + std::to_string(result.totalFlow));
    }
  }
  if (writtenBy([](TextOut& out) { writeEdgeFlows(out, settledFlow()); }).empty() ||
      writtenBy([&](TextOut& out) {
        writeFlowPicture(out, intree, settledFlow(), result.totalFlow);
      }).empty()) {
    fail("reports", "the flows or the picture are empty");
  }
  const std::string json = writtenBy([&](TextOut& out) {
    writeJson(out, {result.augmentCount, result.totalFlow, true, intree, &settledFlow()});
  });
  if (!isJsonDocument(json)) {
    fail("json", json.substr(0, 200));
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
  if (loadText(text, "fuzz")) {
    return 0;  // refused: nothing is computed
  }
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
  if (vertexCount <= TraceLimit && tracedMaximum(text) != expected) {
    fail("traced maximum", "differs from Edmonds-Karp");
  }
  return 0;
}
