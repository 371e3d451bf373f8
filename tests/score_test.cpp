// The receipt of a score: the JSON it is read with, its digest, its
// network, and each answer judged again, against what the file says.
#include "score/json_value.hpp"
#include "steps/sha256.hpp"
#include "support/program_run.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Json, ReadsWhatThePageWritesAndRefusesTheRestWithWhere) {
  const ParsedJson read =
      parseJson(R"({"a":[1,-2,true,false,null],"b":{"c":"x\"\\\/\n\u00e9\ud83d\ude00"},"e":[]})");
  ASSERT_TRUE(read.value) << read.problem;
  const JsonValue& value = *read.value;
  EXPECT_EQ(value.field("a")->items.size(), 5U);
  EXPECT_EQ(value.field("a")->items[1].number, -2);
  EXPECT_TRUE(value.field("a")->items[2].boolean);
  EXPECT_EQ(value.field("a")->items[4].kind, JsonValue::Kind::Null);
  EXPECT_EQ(value.field("b")->field("c")->text, "x\"\\/\n\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(value.field("e")->kind, JsonValue::Kind::Array);
  EXPECT_EQ(value.field("nothing"), nullptr);
  struct Case {
    const char* text;
    const char* problem;
  };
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
    const ParsedJson refused = parseJson(c.text, 3);
    EXPECT_FALSE(refused.value) << c.text;
    EXPECT_EQ(refused.problem, c.problem) << c.text;
  }
}

// The sample network as DIMACS, its page's edges, and answers of each kind,
// right and wrong, as the page writes them.
constexpr const char* Network =
    R"("network":{"name":"sample","format":"dimacs","text":"p max 4 5\nn 1 s\nn 4 t\na 1 2 3\na 1 3 2\na 2 4 2\na 3 4 3\na 2 3 1\n"},)"
    R"("edges":[[1,2,3],[1,3,2],[2,3,1],[2,4,2],[3,4,3]],)";
// 1: the cut {1} at the end, right; 2: {1, 2} after one augmentation,
// wrong, then {1} after it, not counted; 3: the residual capacities after
// augmentation 1, right (1 typed as 01); 4: an edge within its capacity,
// wrong, then one over it, not counted; 5: a vertex that balances, by
// Dinic's rule, wrong; 6: an augmenting path of a flow short of the
// maximum, right.
constexpr const char* Answers =
    R"("answers":[)"
    R"({"question":1,"kind":"cut","algorithm":"widest","frame":4,"side":[1],"right":true},)"
    R"({"question":2,"kind":"cut","algorithm":"widest","frame":1,"side":[1,2],"right":false},)"
    R"({"question":2,"kind":"cut","algorithm":"widest","frame":1,"side":[1],"right":false},)"
    R"({"question":3,"kind":"residual","algorithm":"widest","frame":1,"typed":["01","2","0","2"],"right":true},)"
    R"({"question":4,"kind":"fault","algorithm":"widest","flow":[4,2,1,3,3],"edge":1,"right":false},)"
    R"({"question":4,"kind":"fault","algorithm":"widest","flow":[4,2,1,3,3],"edge":0,"right":true},)"
    R"({"question":5,"kind":"fault","algorithm":"dinic","flow":[3,1,1,2,2],"vertex":2,"right":false},)"
    R"({"question":6,"kind":"fault","algorithm":"widest","flow":[2,2,0,2,2],"path":[1,2,3,4],"right":true}],)";

std::string receipt(const std::string& body) {
  return "{\"receipt\":" + body + ",\"sha256\":\"" + sha256Hex(body) + "\"}\n";
}

std::string body(const std::string& summary, const std::string& recipe = "null") {
  return std::string("{\"saved\":\"maxflow step-by-step page\",\"version\":1,") + Network +
         "\"recipe\":" + recipe + "," + Answers + "\"summary\":\"" + summary + "\"}";
}

constexpr const char* Recomputed = "Proofs 1 of 2, faults 1 of 3, residual networks 1 of 1 right.";

TEST_F(ProgramTest, CheckScoreJudgesEachAnswerAgainAndComparesWithTheFile) {
  write("score.json", receipt(body(Recomputed)));
  const Outcome same = run("", "--check-score=score.json");
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, std::string("score.json: the digest matches the contents\n"
                                  "The network is the one the file holds: 5 edges\n"
                                  "Recomputed: ") +
                          Recomputed + "\nThe file says the same.\n");
  // A score that says more than its answers earn, with a digest of its own.
  write("boasted.json", receipt(body("Proofs 2 of 2, faults 3 of 3, residual networks 1 of 1 "
                                     "right.")));
  const Outcome boasted = run("", "--check-score=boasted.json");
  EXPECT_EQ(boasted.status, 3);
  EXPECT_NE(boasted.out.find(std::string("Recomputed: ") + Recomputed +
                             "\nThe file says otherwise: Proofs 2 of 2,"),
            std::string::npos)
      << boasted.out;
  // Changed after it was saved: the digest tells, whichever byte changed.
  std::string changed = receipt(body(Recomputed));
  changed.replace(changed.find("\"edge\":1"), 8, "\"edge\":0");
  write("changed.json", changed);
  const Outcome tampered = run("", "--check-score=changed.json");
  EXPECT_EQ(tampered.status, 3);
  EXPECT_EQ(tampered.out,
            "changed.json: the digest does not match the contents: the file was "
            "changed after the page saved it\n");
}

TEST_F(ProgramTest, CheckScoreMakesAPracticeNetworkAgainFromItsRecipe) {
  // The sample network is no practice network: its recipe makes another.
  write("recipe.json", receipt(body(Recomputed, "\"layered,4,1,1\"")));
  const Outcome other = run("", "--check-score=recipe.json");
  EXPECT_EQ(other.status, 3);
  EXPECT_NE(other.out.find("The network is the practice network layered,4,1,1: made again from "
                           "its recipe, it is another\n"),
            std::string::npos)
      << other.out;
  // Edges that are not the network's: the answers were given on another.
  std::string moved = body(Recomputed);
  moved.replace(moved.find("[3,4,3]"), 7, "[3,4,4]");
  write("moved.json", receipt(moved));
  const Outcome elsewhere = run("", "--check-score=moved.json");
  EXPECT_EQ(elsewhere.status, 3);
  EXPECT_NE(elsewhere.out.find("The network the file holds is not the one its answers were given "
                               "on\n"),
            std::string::npos);
}

TEST_F(ProgramTest, CheckScoreRefusesWhatIsNoReceipt) {
  struct Case {
    std::string bytes;
    const char* said;
  };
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
       }) {
    write("odd.json", c.bytes);
    const Outcome refused = run("", "--check-score=odd.json");
    EXPECT_EQ(refused.status, 1) << c.bytes;
    EXPECT_EQ(refused.err, std::string("maxflow: odd.json: ") + c.said + "\n") << c.bytes;
  }
  const Outcome missing = run("", "--check-score=missing.json");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "maxflow: missing.json: No such file or directory\n");
  const Outcome alone = run("", "--check-score=missing.json twelve.txt");
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--check-score checks a score instead of solving"), std::string::npos);
}

}  // namespace
