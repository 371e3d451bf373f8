// The receipt of a score: the JSON it is read with, its digest, its
// network, and each answer judged again, against what the file says.
#include "score/json_value.hpp"
#include "steps/sha256.hpp"
#include "support/case_name.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two halves: one accepted document that holds every kind of value the page writes, then a table
// of refusals compared by their full wording, so a change to a message or to the byte it names
// fails here.
TEST(Json, ReadsWhatThePageWritesAndRefusesTheRestWithWhere) {
  // The raw literal keeps the backslashes, so the escapes reach the parser undecoded and it is the
  // parser that turns them into characters.
  const ParsedJson read =
      parseJson(R"({"a":[1,-2,true,false,null],"b":{"c":"x\"\\\/\n\u00e9\ud83d\ude00"},"e":[]})");
  // An assertion rather than an expectation, because the next line dereferences the value.
  ASSERT_TRUE(read.value) << read.problem;
  const JsonValue& value = *read.value;
  EXPECT_EQ(value.field("a")->items.size(), 5U);
  EXPECT_EQ(value.field("a")->items[1].number, -2);
  EXPECT_TRUE(value.field("a")->items[2].boolean);
  EXPECT_EQ(value.field("a")->items[4].kind, JsonValue::Kind::Null);
  // Text comes out as UTF-8. The escape 00e9 becomes the two bytes C3 A9, and the surrogate pair
  // d83d de00 joins into one character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, the four bytes
  // F0 9F 98 80.
  EXPECT_EQ(value.field("b")->field("c")->text, "x\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(value.field("e")->kind, JsonValue::Kind::Array);
  // Asking for an absent field gives a null pointer, which keeps it apart from a field that is
  // present and holds JSON null.
  EXPECT_EQ(value.field("nothing"), nullptr);
  struct Case {
    const char* text;
    const char* problem;
  };
  // Bytes count from 1, and a document that ends early is reported one past its end: "[1,2" has 4
  // bytes and fails at byte 5. A repeated field is reported where its second name starts (byte 8),
  // a bad number where the number starts (byte 2), but a bad escape just after it has been read:
  // in the text of quote, backslash, q, quote that is byte 4.
  for (const Case& c : std::vector<Case>{
           {"", "the document ends early at byte 1"},
           {"[1,2", "an array without its , or ] at byte 5"},
           {"{\"a\":1,\"a\":2}", "a field named twice at byte 8"},
           {"{\"a\" 1}", "a field without its : at byte 6"},
           {"[1.5]", "not a whole number at byte 2"},
           {"[1e3]", "not a whole number at byte 2"},
           {"\"a\nb\"", "a control character in a string at byte 3"},
           {"\"\\q\"", "an unknown escape at byte 4"},
           {"\"\\ud83d\\u0041\"", "a lone surrogate at byte 14"},
           {"[1] x", "text after the document at byte 5"},
           {"nul", "not JSON at byte 1"},
           {"[[[[1]]]]", "nested too deep at byte 4"},
       }) {
    // The second argument limits the nesting to 3, so the fourth opening bracket of the last case,
    // at byte 4, is the one refused. The other cases stay within that limit and fail for their own
    // reasons.
    const ParsedJson refused = parseJson(c.text, 3);
    EXPECT_FALSE(refused.value) << c.text;
    EXPECT_EQ(refused.problem, c.problem) << c.text;
  }
}

// The receipt of the sample network, as the page writes it: its network as
// DIMACS text, the answers, the tally and its words.
struct Receipt {
  // The order of the a lines numbers the edges from 0: edge 0 is 1 -> 2, edge 1 is 1 -> 3, edge 2
  // is 2 -> 4, edge 3 is 3 -> 4 and edge 4 is 2 -> 3. Answers that name an edge depend on this
  // order.
  std::string network = "p max 4 5\nn 1 s\nn 4 t\na 1 2 3\na 1 3 2\na 2 4 2\na 3 4 3\na 2 3 1\n";
  // Put into the body as raw JSON: the bare word null for no recipe, so a real recipe must bring
  // its own quotation marks.
  std::string recipe = "null";
  // Each element is one complete JSON object; body() adds the commas between them.
  std::vector<std::string> answers;
  std::array<std::array<int, 2>, 3> tally{};  // cut, fault, residual: right, asked
  std::string summary;                        // none: the tally's
  // The version the check accepts; a receipt of version 1 is refused as saved by an earlier page.
  int version = 2;
  std::string exercise;  // its JSON; none: no exercise answered

  // Builds the JSON from whatever the fields hold, without checking that they agree. That lets a
  // test claim a tally its answers do not earn, or a summary that contradicts the tally.
  std::string body() const {
    std::string text;
    for (const char c : network) {
      // A JSON string may not hold a raw line feed, so each one becomes a backslash and an n.
      // Nothing else is escaped, so a network given here must hold no quotation mark or backslash.
      text += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    std::string listed;
    for (const std::string& answer : answers) {
      listed += (listed.empty() ? "" : ",") + answer;
    }
    const auto part = [this](const char* name, std::size_t i) {
      return std::string(name) + " " + std::to_string(tally[i][0]) + " of " +
             std::to_string(tally[i][1]);
    };
    const auto pair = [this](std::size_t i) {
      return "[" + std::to_string(tally[i][0]) + "," + std::to_string(tally[i][1]) + "]";
    };
    // Without a summary of its own the receipt says what its tally says: for {1, 2}, {2, 4}, {1,
    // 1} that is "Proofs 1 of 2, faults 2 of 4, residual networks 1 of 1 right."
    const std::string said = summary.empty() ? part("Proofs", 0) + ", " + part("faults", 1) + ", " +
                                                   part("residual networks", 2) + " right."
                                             : summary;
    // The exercise field is left out altogether when there is none, instead of being written as
    // null or as an empty object.
    return "{\"saved\":\"maxflow step-by-step page\",\"version\":" + std::to_string(version) +
           ",\"network\":{\"name\":\"sample\",\"format\":\"dimacs\",\"text\":\"" + text +
           "\"},\"recipe\":" + recipe + ",\"answers\":[" + listed +
           "],\"tally\":{\"cut\":" + pair(0) + ",\"fault\":" + pair(1) +
           ",\"residual\":" + pair(2) + "},\"summary\":\"" + said + "\"" +
           (exercise.empty() ? "" : ",\"exercise\":" + exercise) + "}";
  }
};

// The digest is taken over the exact bytes of the body as they stand in the file, without the
// wrapper around them. The body must therefore go in unchanged: even another space in it would
// give another digest.
std::string receipt(const std::string& body) {
  return "{\"receipt\":" + body + ",\"sha256\":\"" + sha256Hex(body) + "\"}\n";
}

// The sample network by the widest rule: 2 along 1 2 4, 2 along 1 3 4, 1
// along 1 2 3 4, then the cut {1} of capacity 5. Its faults, as the page
// makes them: 1 sends one unit more along 1 3 4 and 1 2 3 4 (1 -> 3 and
// 3 -> 4 over); 2 takes a unit off 1 -> 2 (2 unbalanced); 3 takes one off
// 1 -> 3 4, which leaves the augmenting path 1 3 4. Its questions answered
// as a student would: the cut at the end, right; {1, 2} after one
// augmentation, wrong, then {1}, not counted; the residual capacities after
// augmentation 1, right (1 typed with leading zeros); fault 1, an edge
// within its capacity, wrong, then one over it, not counted; fault 1 by
// Dinic's rule, a vertex that balances, wrong; faults 2 and 3, right.
Receipt sampleReceipt() {
  Receipt r;
  // The residual answer follows from sending 2 along 1 2 4: 1 -> 2 keeps 3 - 2 = 1 with 2 back,
  // and 2 -> 4 keeps 2 - 2 = 0 with 2 back, hence 1, 2, 0, 2. Question numbers 2 and 4 each appear
  // twice, since a second try keeps the number of its question.
  r.answers = {
      R"({"question":1,"kind":"cut","algorithm":"widest","frame":4,"side":[1],"right":true})",
      R"({"question":2,"kind":"cut","algorithm":"widest","frame":1,"side":[1,2],"right":false})",
      R"({"question":2,"kind":"cut","algorithm":"widest","frame":1,"side":[1],"right":true})",
      std::string(R"({"question":3,"kind":"residual","algorithm":"widest","frame":1,)") +
          R"("typed":["0000000000000000000001","2","0","2"],"right":true})",
      R"({"question":4,"kind":"fault","algorithm":"widest","fault":1,"edge":2,"right":false})",
      R"({"question":4,"kind":"fault","algorithm":"widest","fault":1,"edge":1,"right":true})",
      R"({"question":5,"kind":"fault","algorithm":"dinic","fault":1,"vertex":2,"right":false})",
      R"({"question":6,"kind":"fault","algorithm":"widest","fault":2,"vertex":2,"right":true})",
      R"({"question":7,"kind":"fault","algorithm":"widest","fault":3,"path":[1,3,4],"right":true})",
  };
  // Only the first try at a question counts. Cuts: question 1 right, 2 wrong, so 1 of 2. Faults: 4
  // and 5 wrong, 6 and 7 right, so 2 of 4. Residual networks: question 3 right, so 1 of 1.
  r.tally = {{{1, 2}, {2, 4}, {1, 1}}};
  return r;
}

// The words for sampleReceipt()'s tally; they must change together with its answers.
constexpr const char* Recomputed = "Proofs 1 of 2, faults 2 of 4, residual networks 1 of 1 right.";
constexpr const char* NoRecipe =
    "The network is no practice network (the file names no recipe): 4 vertices, the source 1, "
    "the sink 4, 5 edges\n";

TEST_F(ProgramTest, CheckScoreJudgesEachAnswerAgainAndComparesWithTheFile) {
  write("score.json", receipt(sampleReceipt().body()));
  const Outcome same = run("", "--check-score=score.json");
  EXPECT_EQ(same.status, 0) << same.err;
  // The whole output is compared, which also fixes its order: the digest, the network, the tally
  // made again, then the verdict on the file's own claim.
  EXPECT_EQ(same.out, std::string("score.json: the digest matches the contents\n") + NoRecipe +
                          "Recomputed: " + Recomputed + "\nThe file says the same.\n");
  // Changed after it was saved: the digest tells, whichever byte changed.
  std::string changed = receipt(sampleReceipt().body());
  // Edits the finished file, so the old digest stays in it. The first match is the second try at
  // question 4, which the tally does not count: judging the answers again would give the same
  // tally, and only the digest can show the change.
  changed.replace(changed.find("\"edge\":1"), 8, "\"edge\":0");
  write("changed.json", changed);
  const Outcome tampered = run("", "--check-score=changed.json");
  EXPECT_EQ(tampered.status, 3);
  // Nothing follows the digest line, so a file whose digest fails is not judged any further.
  EXPECT_EQ(tampered.out,
            "changed.json: the digest does not match the contents: the file was "
            "changed after the page saved it\n");
}

// A receipt made up, with a digest of its own, as anyone can make one: each
// question is made again from the network, and only the answers are read.
struct ForgedCase {
  const char* name;
  // Applied to a fresh sampleReceipt() before the digest is computed, so whatever it leaves alone
  // keeps the sample's value.
  std::function<void(Receipt&)> forge;
  // 0 when the file claims what the check finds, 3 when it claims something else, 1 when the
  // receipt is refused. It also decides which stream `said` is looked for in; with status 0, as
  // with 3, that is standard output.
  int status;
  std::string said;  // a line of standard output (status 3), or the refusal (status 1)
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// contents of the struct.
void PrintTo(const ForgedCase& tested, std::ostream* out) { *out << tested.name; }

std::vector<ForgedCase> forgedCases() {
  // Replaces the answers but not the tally, so a case that is to be judged, not refused, also
  // needs claims() to state a tally that goes with its answers. The list is captured by value
  // because the returned function runs long after the argument is gone.
  const auto answers = [](const std::vector<std::string>& given) {
    return [given](Receipt& r) { r.answers = given; };
  };
  // `place` is the fault's number within its rule, separate from the question's number; `answer`
  // is the remaining fields as raw JSON. No "right" field is written, and the cases are judged all
  // the same. Fault 1 overfills edges 1 and 3, so "edge":1 answers it rightly, while "edge":0 does
  // not.
  const auto fault = [](int question, int place, const std::string& answer) {
    return "{\"question\":" + std::to_string(question) +
           ",\"kind\":\"fault\",\"algorithm\":\"widest\",\"fault\":" + std::to_string(place) + "," +
           answer + "}";
  };
  // Frame 4 is the end of the sample's run. There the side {1} has the capacity 3 + 2 = 5, equal
  // to the flow 2 + 2 + 1, which makes [1] the right answer.
  const auto cut = [](int question, int frame, const std::string& side) {
    return "{\"question\":" + std::to_string(question) +
           ",\"kind\":\"cut\",\"algorithm\":\"widest\",\"frame\":" + std::to_string(frame) +
           ",\"side\":" + side + "}";
  };
  // Each pair is right, then asked, in the order cut, fault, residual. Pairs left out of the
  // braces are 0 of 0.
  const auto claims = [](std::array<std::array<int, 2>, 3> tally) {
    return [tally](Receipt& r) { r.tally = tally; };
  };
  // Runs both changes on the same receipt, the first one first. The parameters are auto because
  // every lambda has a type of its own; the result still converts to the std::function of
  // ForgedCase.
  const auto then = [](auto first, auto second) {
    return [first, second](Receipt& r) {
      first(r);
      second(r);
    };
  };
  // The exercise by the widest rule: the first search takes 1, then 2
  // (val 3); the first path is 1 2 4, its bottleneck 2 -> 4, its amount 2;
  // the second path is 1 3 4.
  const auto exercise = [](const std::vector<std::string>& given, const std::string& scores) {
    // Leaves the sample's answers and tally in place. Those agree with each other, so the exit
    // status of these cases depends on the exercise alone.
    return [given, scores](Receipt& r) {
      std::string listed;
      for (const std::string& answer : given) {
        listed +=
            (listed.empty() ? "" : ",") + std::string(R"({"algorithm":"widest",)") + answer + "}";
      }
      r.exercise = R"({"answers":[)" + listed + R"(],"scores":{"widest":)" + scores + "}}";
    };
  };
  // A path at frame 1 is tried twice and counts once, as right; the path at frame 2 is wrong, so
  // path is 1 of 2. Giving up counts as asked and not right, so bottleneck is 1 of 2 as well. The
  // typed amount "02" is read as the number 2 and is right.
  const std::vector<std::string> answered = {
      R"("kind":"take","frame":0,"take":2,"vertex":2,"right":true)",
      R"("kind":"path","frame":1,"take":0,"path":[1,2,4],"right":true)",
      R"("kind":"path","frame":1,"take":0,"path":[1,3],"right":false)",
      R"("kind":"bottleneck","frame":1,"take":0,"arc":[2,4],"right":true)",
      R"("kind":"amount","frame":1,"take":0,"typed":"02","right":true)",
      R"("kind":"path","frame":2,"take":0,"path":[1,2],"right":false)",
      R"("kind":"bottleneck","frame":2,"take":0,"gaveUp":true,"right":false)",
  };
  const char* const scored = R"({"take":[1,1],"path":[1,2],"bottleneck":[1,2],"amount":[1,1]})";
  // Cases with status 1 break a rule about which questions can exist at all, so they are refused
  // before any tally is compared. Cases with status 0 or 3 hold possible questions and differ in
  // whether the claimed tally is the one earned.
  return {
      {"ExerciseJudgedAgain", exercise(answered, scored), 0,
       "Recomputed, the exercise by the widest rule: take 1 of 1, path 1 of 2, bottleneck 1 of 2, "
       "amount 1 of 1 right.\n"},
      {"ExerciseClaimingMore",
       exercise(answered, R"({"take":[1,1],"path":[2,2],"bottleneck":[1,2],"amount":[1,1]})"), 3,
       "The file says otherwise of the exercise: the exercise by the widest rule: take 1 of 1, "
       "path 2 of 2, bottleneck 1 of 2, amount 1 of 1 right.\n"},
      {"ExerciseWithoutItsScore", exercise(answered, "{}"), 3,
       "The file says otherwise of the exercise: no question answered\n"},
      {"ExerciseQuestionNotAsked",
       exercise({R"("kind":"push","frame":1,"take":0,"arc":[1,2],"right":true)"}, "{}"), 1,
       "exercise answer 1 answers no question the widest rule's exercise asks: push before "
       "frame 1"},
      // A search's first take is the source: nothing to ask.
      {"ExerciseFirstTake",
       exercise({R"("kind":"take","frame":0,"take":1,"vertex":1,"right":true)"}, "{}"), 1,
       "exercise answer 1 answers no question the widest rule's exercise asks: take before "
       "frame 0, take 1"},
      {"ExerciseAmountNotWhole",
       exercise({R"("kind":"amount","frame":1,"take":0,"typed":"2.0","right":true)"}, "{}"), 1,
       "exercise answer 1 is not a whole number typed"},
      {"ExerciseArcOfNoVertices",
       exercise({R"("kind":"bottleneck","frame":1,"take":0,"arc":[2,9],"right":true)"}, "{}"), 1,
       "exercise answer 1 names vertices the page does not give"},
      {"SaysMoreThanItsAnswersEarn", claims({{{2, 2}, {4, 4}, {1, 1}}}), 3,
       std::string("Recomputed: ") + Recomputed +
           "\nThe file says otherwise: Proofs 2 of 2, faults 4 of 4, residual networks 1 of 1 "
           "right.\n"},
      {"TallyOtherThanItsWords",
       [](Receipt& r) {
         // Sets the words to the true result while the tally below claims 2 of 2 cuts. Both have
         // to agree with the recomputed result, so right words do not excuse a wrong tally.
         r.summary = Recomputed;
         r.tally[0] = {2, 2};
       },
       3,
       std::string("The file says otherwise: ") + Recomputed +
           " (its tally: Proofs 2 of 2, faults 2 of 4, residual networks 1 of 1 right.)\n"},
      // The flow is the file's own, made so that edge 0 runs over: the check
      // makes fault 1 again, where edge 0 fits.
      {"FaultOfItsOwnFlow",
       then(answers({fault(1, 1, R"("flow":[9,2,1,2,3],"edge":0)")}), claims({{{0, 0}, {1, 1}}})),
       3, "Recomputed: Proofs 0 of 0, faults 0 of 1, residual networks 0 of 0 right.\n"},
      // One answer under five numbers is five faults, each made again.
      {"OneAnswerForFiveFaults",
       then(answers({fault(1, 1, R"("edge":1)"), fault(2, 2, R"("edge":1)"),
                     fault(3, 3, R"("edge":1)"), fault(4, 4, R"("edge":1)"),
                     fault(5, 5, R"("edge":1)")}),
            claims({{{0, 0}, {5, 5}}})),
       3, "Recomputed: Proofs 0 of 0, faults 1 of 5, residual networks 0 of 0 right.\n"},
      {"OneFaultUnderFiveNumbers",
       answers({fault(1, 1, R"("edge":1)"), fault(2, 1, R"("edge":1)")}), 1,
       "answer 2 answers question 1 again, numbered 2"},
      // The page asks a fault a frame: 5 of the sample network's run.
      {"MoreFaultsThanThePageAsks",
       answers({fault(1, 1, R"("edge":1)"), fault(2, 2, R"("edge":1)"), fault(3, 3, R"("edge":1)"),
                fault(4, 4, R"("edge":1)"), fault(5, 5, R"("edge":1)"),
                fault(6, 6, R"("edge":1)")}),
       1, "answer 6 is fault 6 of the rule widest, whose page asks 5 faults"},
      {"FaultsOutOfTheirOrder", answers({fault(1, 2, R"("vertex":2)")}), 1,
       "answer 1 is not the fault the page asks next of the rule widest, its fault 1"},
      {"QuestionsOutOfTheirOrder", answers({cut(2, 4, "[1]")}), 1,
       "answer 1 is numbered question 2, where the page numbers it 1"},
      {"FrameOfNoPage", answers({cut(1, 1000000, "[1]")}), 1,
       "answer 1 is of a frame the page does not have: 1000000, where its frames are 0 to 4"},
      {"ResidualNetworkBeforeAnyAugmentation",
       answers({R"({"question":1,"kind":"residual","algorithm":"widest","frame":0,"typed":[]})"}),
       1, "answer 1 is of a frame the page does not have: 0, where its frames are 1 to 3"},
      {"ResidualsOfOtherArcs",
       answers(
           {R"({"question":1,"kind":"residual","algorithm":"widest","frame":1,"typed":["1"]})"}),
       1, "answer 1 is not the residual capacities of the page's arcs"},
      // Capacity 0 around every vertex at frame 0, and 5 around 2 and 3 at
      // the end: each its flow's value, and neither a cut.
      {"SideHoldingTheSink",
       then(answers({cut(1, 0, "[1,2,3,4]")}), claims({{{1, 1}, {0, 0}, {0, 0}}})), 3,
       "Recomputed: Proofs 0 of 1, faults 0 of 0, residual networks 0 of 0 right.\n"},
      {"SideWithoutTheSource",
       then(answers({cut(1, 4, "[2,3]")}), claims({{{1, 1}, {0, 0}, {0, 0}}})), 3,
       "Recomputed: Proofs 0 of 1, faults 0 of 0, residual networks 0 of 0 right.\n"},
      {"SideOfNoVertices", answers({cut(1, 4, "[1,9]")}), 1,
       "answer 1 names vertices the page does not give"},
      {"ByARuleThatAsksNone",
       answers({R"({"question":1,"kind":"cut","algorithm":"push-relabel","frame":1,"side":[1]})"}),
       1,
       "answer 1 is by the rule push-relabel, whose page of this network asks no practice "
       "questions"},
      // The widest rule's page asks at most 2 x 5 + 3 questions.
      {"MoreAnswersThanQuestions", answers(std::vector<std::string>(14, cut(1, 4, "[1]"))), 1,
       "the receipt holds 14 answers, more than the 13 questions its network's pages ask"},
      {"SavedByAnEarlierPage", [](Receipt& r) { r.version = 1; }, 1,
       "the score was saved by an earlier page, whose answers cannot be made again: answer its "
       "questions again in this page"},
      {"NoRecipeClaimed",
       then(answers({}),
            [](Receipt& r) {
              // One edge only, which also checks the singular "1 edge" in the message. The
              // sample's answers and tally are cleared with it, since they belong to another
              // network.
              r.network = "p max 2 1\nn 1 s\nn 2 t\na 1 2 1\n";
              r.tally = {};
            }),
       0,
       "The network is no practice network (the file names no recipe): 2 vertices, the source "
       "1, the sink 2, 1 edge\n"},
  };
}

// ProgramTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in testing::Test a second time.
class ForgedScoreTest : public ProgramTest, public testing::WithParamInterface<ForgedCase> {};

TEST_P(ForgedScoreTest, IsJudgedByTheQuestionsMadeAgain) {
  const ForgedCase& c = GetParam();
  Receipt forged = sampleReceipt();
  c.forge(forged);
  // The digest is computed after the forging and so matches; what the check objects to must come
  // from the contents.
  write("forged.json", receipt(forged.body()));
  const Outcome r = run("", "--check-score=forged.json");
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  // A refusal is compared whole, with its prefix, on standard error. Otherwise standard error must
  // be empty and `said` need only occur somewhere in the output, as the digest and network lines
  // come before it.
  if (c.status == 1) {
    EXPECT_EQ(r.err, "maxflow: forged.json: " + c.said + "\n");
  } else {
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ForgedScoreTest, testing::ValuesIn(forgedCases()), CaseName{});

// The network a practice recipe makes, changed: each difference said.
TEST_F(ProgramTest, CheckScoreMakesAPracticeNetworkAgainFromItsRecipe) {
  // The program's own output serves as the reference network, so the edits below must name lines
  // it really writes; a change to the generator shows up as a line not found.
  const Outcome made = run("", "--generate=layered,10,7,2 --format=dimacs");
  ASSERT_EQ(made.status, 0) << made.err;
  // Applies the edits in turn, each to the first match in the text the earlier ones left. Swapping
  // source and sink works because "n 10 t" does not match the "n 10 s" that the first edit has
  // just written.
  const auto changed = [&made](const std::vector<std::pair<std::string, std::string>>& edits) {
    std::string text = made.out;
    for (const auto& [line, by] : edits) {
      const std::size_t at = text.find(line);
      EXPECT_NE(at, std::string::npos) << line;
      text.replace(at, line.size(), by);
    }
    return text;
  };
  struct Case {
    std::string network;
    std::string recipe;
    int status;
    std::string said;
  };
  // The last case keeps the network and changes the recipe instead. Its text stops at "it is
  // another: " because the differences depend on what the other recipe generates.
  for (const Case& c : std::vector<Case>{
           {made.out, "layered,10,7,2", 0, "made again from its recipe, it is the same\n"},
           {changed({{"n 10 t", "n 3 t"}}), "layered,10,7,2", 3,
            "it is another: the sink is 3 in the file, 10 in the practice network\n"},
           {changed({{"n 1 s", "n 10 s"}, {"n 10 t", "n 1 t"}}), "layered,10,7,2", 3,
            "it is another: the source is 10 in the file, 1 in the practice network; the sink is "
            "1 in the file, 10 in the practice network\n"},
           {changed({{"a 1 3 10", "a 1 3 11"}}), "layered,10,7,2", 3,
            "it is another: the edge 1 -> 3 has the capacity 11 in the file, 10 in the practice "
            "network\n"},
           {made.out, "layered,10,8,2", 3, "it is another: "},
       }) {
    // No answers and a tally of zeros agree with each other, so the exit status here comes from
    // the network comparison alone.
    Receipt r;
    r.network = c.network;
    r.recipe = "\"" + c.recipe + "\"";
    write("recipe.json", receipt(r.body()));
    const Outcome checked = run("", "--check-score=recipe.json");
    EXPECT_EQ(checked.status, c.status) << checked.out << checked.err;
    // With status 0 `said` already begins with "made again from its recipe", so the phrase is
    // added here for the other cases only.
    EXPECT_NE(checked.out.find("The network is the practice network " + c.recipe + ": " +
                               (c.status == 0 ? "" : "made again from its recipe, ") + c.said),
              std::string::npos)
        << checked.out;
  }
}

TEST_F(ProgramTest, CheckScoreRefusesWhatIsNoReceipt) {
  // In a raw literal the backslash and n stay two characters, which is the JSON escape needed
  // here. The closing comma lets an answers field follow directly.
  const std::string Network =
      R"("network":{"name":"sample","format":"dimacs","text":"p max 4 5\nn 1 s\nn 4 t\na 1 2 3\na 1 3 2\na 2 4 2\na 3 4 3\na 2 3 1\n"},)";
  struct Case {
    std::string bytes;
    const char* said;
  };
  // Apart from the first, these carry a matching digest, so it is their contents that are refused.
  // The receipt is parsed by itself: the body of 5 bytes that breaks off after its colon is
  // reported at byte 6, counted from the start of the receipt, not of the file. An answer is named
  // by its number only once it holds a question and a known rule.
  for (const Case& c : std::vector<Case>{
           {"{\"flow\":1}\n", "not a score saved by the step-by-step page"},
           {receipt("[1,2]"), "the receipt is no object"},
           {receipt("{\"network\":1}"), "the receipt holds no network"},
           {receipt("{\"a\":"), "the receipt is not JSON: the document ends early at byte 6"},
           {receipt(std::string("{") + Network + "\"answers\":[{\"kind\":\"guess\"}]}"),
            "an answer is not one the page gives"},
           {receipt(std::string("{") + Network +
                    "\"answers\":[{\"question\":1,\"kind\":\"cut\",\"algorithm\":\"magic\"}]}"),
            "an answer names no rule of the program: 'magic'"},
           {receipt(std::string("{") + Network +
                    "\"answers\":[{\"question\":1,\"kind\":\"guess\",\"algorithm\":\"widest\"}]}"),
            "answer 1 is not one the page gives"},
       }) {
    write("odd.json", c.bytes);
    const Outcome refused = run("", "--check-score=odd.json");
    EXPECT_EQ(refused.status, 1) << c.bytes;
    EXPECT_EQ(refused.err, std::string("maxflow: odd.json: ") + c.said + "\n") << c.bytes;
  }
  const Outcome missing = run("", "--check-score=missing.json");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "maxflow: missing.json: No such file or directory\n");
  // The file does not exist, yet the status is 2 and not the 1 of an unreadable file: the clash
  // between the option and a network to solve is reported first.
  const Outcome alone = run("", "--check-score=missing.json twelve.txt");
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--check-score checks a score instead of solving"), std::string::npos);
}

}  // namespace
