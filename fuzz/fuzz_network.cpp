// Feeds arbitrary bytes to the network reader as a file and solves what it
// accepts. Every input must end in a refusal or in a maximum flow that
// passes the self-check and equals an independent algorithm's.
#include "flow/augment.hpp"
#include "flow/list_search.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "testing/flow_check.hpp"
#include "testing/network_text.hpp"
#include "testing/reference_flow.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
  if (vertexCount <= TraceLimit && tracedMaximum(text) != expected) {
    fail("traced maximum", "differs from Edmonds-Karp");
  }
  return 0;
}
