// The self-check finds every kind of fault put into a solved network.
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"
#include "testing/flow_check.hpp"
#include "tests/support/network_fixture.hpp"

#include "tests/support/case_name.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Maximum flow 5 through 1 -> 2 -> 4 (3) and 1 -> 3 -> 4 (2), 2 -> 3 unused.
const std::string Network =
    "t\n\nV E 4 5\ns 1 .\nt 4 .\ne 1 2 3\ne 1 3 2\ne 2 4 3\ne 3 4 2\ne 2 3 1\n";

// Pushes only the difference to the present flow: with 3 on (1, 2), asking for 4 pushes 1, and
// asking for 2 on (2, 4) pushes -1. The opposite direction changes along with it, and capacity is
// not enforced.
void setFlow(std::int32_t a, std::int32_t b, std::int32_t amount) {
  pushFlow(a, b, amount - settledFlow()[a][b]);
}

// The total is the one handed to the check after apply has run, not the one the solve returned; an
// empty fault means that the check must pass.
struct Corruption {
  const char* name;
  std::function<void()> apply;
  std::int64_t total;
  std::string fault;
};

void PrintTo(const Corruption& tested, std::ostream* out) { *out << tested.name; }

std::vector<Corruption> corruptions() {
  return {
      {"None", [] {}, 5, ""},
      {"AboveCapacity",
       [] {
         // Both edges are raised so that vertex 2 stays balanced and the source sends 6, leaving
         // the capacity as the only fault.
         setFlow(1, 2, 4);
         setFlow(2, 4, 4);
       },
       6, "flow 4 is outside the capacities 3 and 0 at (1, 2)"},
      {"AgainstEdge",
       [] {
         // This also unbalances vertices 2 and 3, so the expected message requires capacities to
         // be reported before conservation.
         setFlow(3, 2, 1);
         setFlow(1, 3, 1);
         setFlow(2, 4, 2);
       },
       5, "flow -1 is outside the capacities 1 and 0 at (2, 3)"},
      {"FlowOnNonEdge", [] { setFlow(1, 4, 1); }, 6,
       "flow 1 is outside the capacities 0 and 0 at (1, 4)"},
      {"NotConserved", [] { setFlow(2, 4, 2); }, 5, "flow is not conserved at vertex 2"},
      {"WrongTotal", [] {}, 4, "the total 4 differs from the net flow 5 out of the source"},
      {"AugmentingPathLeft",
       [] {
         // Lowering both edges leaves a valid flow of 4, with room for 1 more along 1 3 4.
         setFlow(1, 3, 1);
         setFlow(3, 4, 1);
       },
       4, "an augmenting path is left"},
  };
}

class CheckTest : public testing::TestWithParam<Corruption> {};

TEST_P(CheckTest, FindsFault) {
  loadValid(Network);
  const FlowResult result = solveUntraced();
  // A total of 5 fills both edges out of 1 and both into 4, so the corruptions start from the same
  // flow whichever paths the solve took.
  ASSERT_EQ(result.totalFlow, 5);
  GetParam().apply();
  EXPECT_EQ(checkMaximumFlow(GetParam().total), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckTest, testing::ValuesIn(corruptions()), CaseName());

TEST(CheckAugmentingPath, FoundThroughCancellableFlow) {
  // 1 -> 2 -> 3 -> 4 carries 1; 1 -> 3 and 2 -> 4 are idle, and the path
  // 1 -> 3 -> 2 -> 4 (cancelling 2 -> 3) is left.
  loadValid("t\n\nV E 4 5\ns 1 .\nt 4 .\ne 1 2 1\ne 2 3 1\ne 3 4 1\ne 1 3 1\ne 2 4 1\n");
  // Set by hand without a solve: the flow is balanced and matches the total 1, so only the search
  // for a remaining path can object.
  setFlow(1, 2, 1);
  setFlow(2, 3, 1);
  setFlow(3, 4, 1);
  EXPECT_EQ(checkMaximumFlow(1), "an augmenting path is left");
}

}  // namespace
