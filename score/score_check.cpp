// Each answer is judged again from the network alone: the run is solved
// again by the answer's rule, as the page solved it, each question is made
// again as the page made it, and a cut, a fault or the residual capacities
// are judged by the rules the page follows. Only the answers come from the
// file.
#include "score/score_check.hpp"

#include "flow/algorithms.hpp"
#include "network/reader.hpp"
#include "practice/practice_network.hpp"
#include "score/exercise_questions.hpp"
#include "score/json_value.hpp"
#include "score/page_run.hpp"
#include "steps/sha256.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace {

// A saved score is Head, the receipt, DigestField, 64 characters of digest and a closing quote and
// brace. checkScore cuts the receipt out by these marks before parsing it, because the digest is
// of its exact bytes.
constexpr std::string_view Head = "{\"receipt\":";
constexpr std::string_view DigestField = ",\"sha256\":\"";
// 64 MiB, or 67108864 bytes; checkScoreFile stops reading once it holds more.
constexpr std::size_t LargestReceipt = std::size_t{64} << 20;
constexpr std::int64_t ReceiptVersion = 2;
// The range of the 32-bit numbers that vertices and counts are kept in. numbersOf tests against it
// before it narrows a number, so the cast keeps the value.
constexpr std::int64_t Least = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Most = std::numeric_limits<std::int32_t>::max();

// Thrown to refuse a receipt that no page saves.
struct NoReceipt {
  // checkScore catches this, writes the reason and returns 1.
  std::string why;
};

// A missing field, another kind of value or one number out of range gives none, so the result of
// field() can be passed straight in. An empty array gives an empty list, not none; callers that
// need a length test it themselves.
std::optional<std::vector<std::int32_t>> numbersOf(const JsonValue* value) {
  if (value == nullptr || value->kind != JsonValue::Kind::Array) {
    return std::nullopt;
  }
  std::vector<std::int32_t> numbers;
  for (const JsonValue& item : value->items) {
    if (item.kind != JsonValue::Kind::Number || item.number < Least || item.number > Most) {
      return std::nullopt;
    }
    numbers.push_back(static_cast<std::int32_t>(item.number));
  }
  return numbers;
}

// None for a missing field or another kind of value, which keeps it apart from a 0 the file does
// give.
std::optional<std::int64_t> numberOf(const JsonValue* value) {
  if (value == nullptr || value->kind != JsonValue::Kind::Number) {
    return std::nullopt;
  }
  return value->number;
}

std::string edgeText(const PageEdge& edge) {
  return std::to_string(edge.tail) + " -> " + std::to_string(edge.head);
}

// What differs between the network of the file and the one its recipe
// makes, in words: the size, the ends, then the edges, a few of them.
std::vector<std::string> differences(const PageNetwork& file, const PageNetwork& made) {
  std::vector<std::string> said;
  const auto compare = [&](const char* what, std::int32_t a, std::int32_t b) {
    if (a != b) {
      said.push_back(std::string("the ") + what + " is " + std::to_string(a) + " in the file, " +
                     std::to_string(b) + " in the practice network");
    }
  };
  compare("number of vertices", file.vertices, made.vertices);
  compare("source", file.source, made.source);
  compare("sink", file.sink, made.sink);
  const auto byPair = [](const std::vector<PageEdge>& edges) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> pairs;
    for (const PageEdge& edge : edges) {
      // Edges with the same two ends are added up: 1 -> 2 with 3 and again with 4 compares equal
      // to a single 1 -> 2 with 7. The map also makes the differences come out by tail, then by
      // head, whatever order the edges were given in.
      pairs[{edge.tail, edge.head}] += edge.capacity;
    }
    return pairs;
  };
  const auto inFile = byPair(file.edges);
  const auto inMade = byPair(made.edges);
  std::size_t edges = 0;
  const auto edge = [&](const std::string& text) {
    // Counts on past the three it keeps, for the closing line: five differing edges give three
    // lines and "2 more edges differ".
    if (++edges <= 3) {
      said.push_back(text);
    }
  };
  for (const auto& [pair, capacity] : inFile) {
    const PageEdge e{pair.first, pair.second, capacity};
    const auto found = inMade.find(pair);
    if (found == inMade.end()) {
      edge("the edge " + edgeText(e) + " is in the file, not in the practice network");
    } else if (found->second != capacity) {
      edge("the edge " + edgeText(e) + " has the capacity " + std::to_string(capacity) +
           " in the file, " + std::to_string(found->second) + " in the practice network");
    }
  }
  for (const auto& [pair, capacity] : inMade) {
    // Edges that both networks have were compared in the loop above, so just the missing ones are
    // left to name.
    if (!inFile.contains(pair)) {
      edge("the edge " + edgeText({pair.first, pair.second, capacity}) +
           " is in the practice network, not in the file");
    }
  }
  if (edges > 3) {
    said.push_back(std::to_string(edges - 3) + " more edges differ");
  }
  return said;
}

std::string joined(const std::vector<std::string>& parts, std::string_view by) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : std::string(by)) + part;
  }
  return text;
}

// The network's shape in words.
std::string shapeText(const PageNetwork& network) {
  const auto edges = static_cast<std::int64_t>(network.edges.size());
  return std::to_string(network.vertices) + " vertices, the source " +
         std::to_string(network.source) + ", the sink " + std::to_string(network.sink) + ", " +
         std::to_string(edges) + (edges == 1 ? " edge" : " edges");
}

// The order is shared with Tally::parts: judge uses a kind's place here as its index there, and
// Tally::text names the parts by the same places. A kind moved in one alone would be counted under
// another's name.
constexpr std::array<std::string_view, 3> Kinds{"cut", "fault", "residual"};

struct Tally {
  std::array<std::array<std::int64_t, 2>, 3> parts{};  // cut, fault, residual: right, asked
  // checkScore compares this text with the file's summary character by character, so a change of
  // wording here makes scores saved with the old wording disagree.
  std::string text() const {
    const auto part = [this](const char* name, std::size_t i) {
      return std::string(name) + " " + std::to_string(parts[i][0]) + " of " +
             std::to_string(parts[i][1]);
    };
    return part("Proofs", 0) + ", " + part("faults", 1) + ", " + part("residual networks", 2) +
           " right.";
  }
  // The tally the file gives ({"cut": [right, asked], ...}), if it is one.
  static std::optional<Tally> of(const JsonValue* given) {
    if (given == nullptr || given->kind != JsonValue::Kind::Object) {
      return std::nullopt;
    }
    Tally tally;
    for (std::size_t i = 0; i < Kinds.size(); ++i) {
      // numbersOf takes the null of a missing kind, so a tally that lacks one of the three is no
      // tally.
      const auto numbers = numbersOf(given->field(Kinds[i]));
      if (!numbers || numbers->size() != 2) {
        return std::nullopt;
      }
      tally.parts[i] = {(*numbers)[0], (*numbers)[1]};
    }
    return tally;
  }
};

// The most vertices a path or a side may name: one more than the network
// has.
std::size_t everyVertex(const PageRun& run) {
  return static_cast<std::size_t>(run.network().vertices) + 1;
}

// Vertices of the network, at most `most`, each once in order where
// `sorted`.
std::vector<std::int32_t> verticesIn(const PageRun& run, const std::string& which,
                                     const JsonValue* list, bool sorted, std::size_t most) {
  const auto vertices = numbersOf(list);
  const std::int32_t count = run.network().vertices;
  // The length is tested before the vertices are looked through. greater_equal finds a
  // neighbouring pair that does not rise, so in a sorted list both 2, 2 and 3, 1 are refused.
  // Without `sorted` a repeated vertex passes, and the caller has to judge it.
  if (!vertices || vertices->empty() || vertices->size() > most ||
      std::any_of(vertices->begin(), vertices->end(),
                  [count](std::int32_t v) { return v < 1 || v > count; }) ||
      (sorted && std::adjacent_find(vertices->begin(), vertices->end(), std::greater_equal<>()) !=
                     vertices->end())) {
    throw NoReceipt{which + " names vertices the page does not give"};
  }
  return *vertices;
}

// A vertex of the network.
std::int32_t vertexIn(const PageRun& run, const std::string& which, const JsonValue* value) {
  const auto v = numberOf(value);
  // The range is tested on the 64-bit number, so a huge one is refused and not narrowed into some
  // other vertex.
  if (!v || *v < 1 || *v > run.network().vertices) {
    throw NoReceipt{which + " names a vertex the page does not have"};
  }
  return static_cast<std::int32_t>(*v);
}

// A sign, a space or an empty string is not digits. That the text is not empty matters to
// digitsAre, which takes its size less one.
bool isDigits(const JsonValue& typed) {
  return typed.kind == JsonValue::Kind::String && !typed.text.empty() &&
         std::all_of(typed.text.begin(), typed.text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Digits as the page reads them typed (07 is 7), against the number wanted.
bool digitsAre(const std::string& digits, std::int64_t wanted) {
  // For zeros alone find_first_not_of gives npos, and min falls back to the last digit: 000 is
  // read as 0, and 007 as 7. Comparing text rather than numbers lets any length of digits be
  // judged without overflow. The digits must not be empty.
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  return digits.substr(first) == std::to_string(wanted);
}

// The judge of a receipt's answers, in order: each question made again from
// the network, the rule and its place among the answers, and judged from
// the answer alone.
class AnswerJudge {
 public:
  // Holds a view of the network's text, which is read again for each new rule, so the text must
  // outlive the judge.
  AnswerJudge(std::string_view text, bool dimacs) : text_(text), dimacs_(dimacs) {}

  // The run of the page by the rule, made once; none for no rule.
  const PageRun* runBy(std::string_view rule) {
    auto found = runs_.find(rule);
    if (found == runs_.end()) {
      const Algorithm* algorithm = algorithmNamed(rule);
      // A failure is stored too, as an empty run, so that an unknown rule or an unreadable text is
      // not tried again. The pointers given out stay good while further rules are added, because a
      // std::map does not move its entries.
      found =
          runs_
              .emplace(std::string(rule),
                       algorithm == nullptr ? std::nullopt : pageRunOf(text_, dimacs_, *algorithm))
              .first;
    }
    return found->second ? &*found->second : nullptr;
  }

  // The most answers the page gives: one for each question that the runs
  // of the rules named can ask, a proof and a fault for each frame, and a
  // residual network for each augmentation.
  std::size_t mostAnswers(const JsonValue& answers) {
    // Has to run before judge: it proves that each answer names its rule in a string and that the
    // rule has a run, and judge uses both without testing them again.
    std::set<std::string, std::less<>> rules;
    for (const JsonValue& answer : answers.items) {
      const JsonValue* rule = answer.field("algorithm");
      if (rule == nullptr || rule->kind != JsonValue::Kind::String) {
        throw NoReceipt{"an answer is not one the page gives"};
      }
      rules.insert(rule->text);
    }
    std::size_t most = 0;
    for (const std::string& rule : rules) {
      const PageRun* run = runBy(rule);
      if (run == nullptr) {
        throw NoReceipt{"an answer names no rule of the program: '" + rule + "'"};
      }
      // With 3 augmentations the last frame is 4 and there are 5 frames, so 2 * 5 + 3 = 13 answers
      // at most for the rule.
      most += 2 * (run->lastFrame() + 1) + run->count();
    }
    return most;
  }

  // Finds the question an answer belongs to, checks that the page would have asked it at this
  // point, then judges it. An answer that fits no question throws and ends the whole check, while
  // a wrong answer to a real question is just counted as not right. Answers must come in the
  // file's order, as the numbering and the faults build on those before.
  void judge(const JsonValue& answer, std::size_t number) {
    const std::string which = "answer " + std::to_string(number);
    const JsonValue* kind = answer.field("kind");
    // A kind that is no string has an empty text, which matches none of Kinds, so it is refused
    // below with the unknown ones.
    const auto* const part =
        kind == nullptr ? Kinds.end() : std::find(Kinds.begin(), Kinds.end(), kind->text);
    const auto question = numberOf(answer.field("question"));
    if (part == Kinds.end() || !question) {
      throw NoReceipt{which + " is not one the page gives"};
    }
    const std::string& rule = answer.field("algorithm")->text;
    const PageRun& run = *runBy(rule);
    if (run.count() == 0) {
      throw NoReceipt{which + " is by the rule " + rule + ", whose page of this network asks " +
                      "no practice questions"};
    }
    // A fault is asked by its place among the rule's faults, the others by
    // their frame.
    const auto place = numberOf(answer.field(*part == "fault" ? "fault" : "frame"));
    // -1 stands for a missing place. It cannot get into asked_, since frameIn and the fault's own
    // test throw for it before the key is stored.
    const Key key{rule, *part, place.value_or(-1)};
    // Looked up before the numbering is checked, because a repeated answer carries the number its
    // question had the first time, not the next one.
    if (const auto asked = asked_.find(key); asked != asked_.end()) {
      if (asked->second != *question) {
        throw NoReceipt{which + " answers question " + std::to_string(asked->second) +
                        " again, numbered " + std::to_string(*question)};
      }
      return;  // a question counts its first answer
    }
    // Questions are numbered from 1 across the rules and kinds together: after two different
    // questions the next new one must be 3.
    const auto next = static_cast<std::int64_t>(asked_.size()) + 1;
    if (*question != next) {
      throw NoReceipt{which + " is numbered question " + std::to_string(*question) +
                      ", where the page numbers it " + std::to_string(next)};
    }
    const std::size_t kindAt = static_cast<std::size_t>(part - Kinds.begin());
    bool right = false;
    if (*part == "cut") {
      right = cutRight(run, which, place, answer);
    } else if (*part == "fault") {
      // Faults are counted for each rule apart. The count goes up before the tests, which does no
      // harm, as a failed test throws and ends the check.
      const std::int64_t faultNext = ++faultsAsked_[rule];
      if (!place || *place != faultNext) {
        throw NoReceipt{which + " is not the fault the page asks next of the rule " + rule +
                        ", its fault " + std::to_string(faultNext)};
      }
      // One fault for each frame, frame 0 included: with last frame 4, fault 5 is accepted and
      // fault 6 refused.
      if (faultNext > static_cast<std::int64_t>(run.lastFrame()) + 1) {
        throw NoReceipt{which + " is fault " + std::to_string(faultNext) + " of the rule " + rule +
                        ", whose page asks " + std::to_string(run.lastFrame() + 1) + " faults"};
      }
      right = faultRight(run, which, faultNext, answer);
    } else {
      right = residualsRight(run, which, place, answer.field("typed"));
    }
    // Stored after judging, so that just a question that passed its checks takes a number. A wrong
    // answer is stored and counted as asked too, and a later one to the same question cannot mend
    // it.
    asked_.emplace(key, *question);
    tally_.parts[kindAt][1] += 1;
    tally_.parts[kindAt][0] += right ? 1 : 0;
  }

  const Tally& tally() const { return tally_; }

 private:
  using Key = std::tuple<std::string, std::string_view, std::int64_t>;

  static std::size_t frameIn(const std::string& which, std::optional<std::int64_t> frame,
                             std::size_t first, std::size_t last) {
    // Compared as signed numbers before the cast, so that a negative frame is refused and does not
    // wrap to a huge one.
    if (!frame || *frame < static_cast<std::int64_t>(first) ||
        *frame > static_cast<std::int64_t>(last)) {
      throw NoReceipt{which + " is of a frame the page does not have: " +
                      (frame ? std::to_string(*frame) : std::string("none")) + ", where its " +
                      "frames are " + std::to_string(first) + " to " + std::to_string(last)};
    }
    return static_cast<std::size_t>(*frame);
  }

  // A cut proves the flow of its frame maximum: the source in, the sink
  // out, its capacity the flow's value.
  static bool cutRight(const PageRun& run, const std::string& which,
                       std::optional<std::int64_t> frame, const JsonValue& answer) {
    const std::size_t n = frameIn(which, frame, 0, run.lastFrame());
    const PageNetwork& network = run.network();
    // Vertices count from 1, so the mark at 0 stays unused.
    std::vector<bool> side(static_cast<std::size_t>(network.vertices) + 1, false);
    for (const std::int32_t v :
         verticesIn(run, which, answer.field("side"), true, everyVertex(run))) {
      side[static_cast<std::size_t>(v)] = true;
    }
    // No flow is worth more than the capacity of a cut between source and sink, so equality proves
    // the flow maximum. At a frame whose flow is still short of the maximum no side passes.
    return side[static_cast<std::size_t>(network.source)] &&
           !side[static_cast<std::size_t>(network.sink)] && run.cutCapacity(side) == run.valueAt(n);
  }

  // Where the flow of fault `fault` is wrong: an edge over its capacity, a
  // vertex that does not send what it receives, or, of a flow, an
  // augmenting path. Only the edges the fault changed can be wrong.
  static bool faultRight(const PageRun& run, const std::string& which, std::int64_t fault,
                         const JsonValue& answer) {
    const std::optional<FlowView> flow = run.faultyFlow(fault);
    if (!flow) {
      throw NoReceipt{which + " answers a fault the page cannot make of this network"};
    }
    const PageNetwork& network = run.network();
    std::set<std::size_t> over;
    std::map<std::int32_t, std::int64_t> balance;
    for (const auto& [e, now] : flow->changed) {
      const PageEdge& edge = network.edges[e];
      if (now > edge.capacity || now < 0) {
        over.insert(e);
      }
      // Balances are kept as changes against the base flow: an edge 2 -> 3 lowered by one leaves 2
      // with one too many and 3 with one too few. Along a whole path of changed edges the inner
      // vertices cancel to 0.
      const std::int64_t by = std::int64_t{now} - (*flow->base)[e];
      balance[edge.tail] -= by;
      balance[edge.head] += by;
    }
    // What is left is just the vertices out of balance, so the tests below need only ask whether
    // one is there or the map is empty. The source and the sink are dropped, as a flow need not
    // balance at them.
    std::erase_if(balance, [&](const auto& item) {
      return item.second == 0 || item.first == network.source || item.first == network.sink;
    });
    // The field an answer has tells what it claims: an edge over its capacity, then a vertex out
    // of balance, and with neither, an augmenting path. A claim of one sort is not right because
    // the flow has a fault of another.
    if (const JsonValue* edge = answer.field("edge")) {
      const auto e = numberOf(edge);
      if (!e || *e < 0 || *e >= static_cast<std::int64_t>(network.edges.size())) {
        throw NoReceipt{which + " names an edge the page does not have"};
      }
      return over.contains(static_cast<std::size_t>(*e));
    }
    if (const JsonValue* vertex = answer.field("vertex")) {
      return balance.contains(vertexIn(run, which, vertex));
    }
    const std::vector<std::int32_t> path =
        verticesIn(run, which, answer.field("path"), false, everyVertex(run));
    // A path answers the question only where the numbers do form a flow, one that is short of the
    // maximum. It must run from source to sink and visit no vertex twice, which the set's size
    // shows.
    if (!over.empty() || !balance.empty() || path.size() < 2 || path.front() != network.source ||
        path.back() != network.sink ||
        std::set<std::int32_t>(path.begin(), path.end()).size() != path.size()) {
      return false;
    }
    const auto flowOf = [&flow](std::size_t e) { return flow->at(e); };
    for (std::size_t i = 1; i < path.size(); ++i) {
      // roomOf counts edges both ways, so a step may go against an edge that carries flow: a full
      // 2 -> 3 with flow 5 has no room from 2 to 3 but gives 5 from 3 to 2.
      if (run.roomOf(path[i - 1], path[i], flowOf) <= 0) {
        return false;
      }
    }
    return true;
  }

  // The residual capacities typed after augmentation n: of each arc of its
  // path, then of its reverse, each a whole number as the page reads it
  // (07 is 7).
  static bool residualsRight(const PageRun& run, const std::string& which,
                             std::optional<std::int64_t> frame, const JsonValue* typed) {
    // Starts at 1, as frame 0 comes before the first augmentation and has no path.
    const std::size_t n = frameIn(which, frame, 1, run.count());
    const std::vector<std::int32_t>& path = run.path(n);
    // Two numbers for each arc: a path of 4 vertices has 3 arcs and wants 6. A wrong count or
    // something that is no digits is refused outright, while a wrong number is an answer judged
    // not right.
    if (typed == nullptr || typed->kind != JsonValue::Kind::Array ||
        typed->items.size() != 2 * (path.size() - 1) ||
        !std::all_of(typed->items.begin(), typed->items.end(), isDigits)) {
      throw NoReceipt{which + " is not the residual capacities of the page's arcs"};
    }
    // The flow of frame n, so with augmentation n already made.
    const auto flowOf = [&run, n](std::size_t e) { return run.flowAt(e, n); };
    for (std::size_t i = 0; i < typed->items.size(); ++i) {
      // Even places go along the path and odd ones back: i = 2 gives path[1] to path[2], and i = 3
      // gives path[2] to path[1].
      const std::int32_t a = path[i / 2 + (i % 2)];
      const std::int32_t b = path[i / 2 + 1 - (i % 2)];
      if (!digitsAre(typed->items[i].text, run.roomOf(a, b, flowOf))) {
        return false;
      }
    }
    return true;
  }

  std::string_view text_;
  bool dimacs_;
  std::map<std::string, std::optional<PageRun>, std::less<>> runs_;
  // The number each question was first answered under; the size is also the number of the latest
  // question.
  std::map<Key, std::int64_t> asked_;
  std::map<std::string, std::int64_t, std::less<>> faultsAsked_;
  Tally tally_;
};

// Each rule's exercise score: of each kind of question, right and asked.
using RuleTally = std::map<std::string, std::array<std::int64_t, 2>, std::less<>>;
using ExerciseTally = std::map<std::string, RuleTally, std::less<>>;

// A rule's exercise score in words, its kinds of question in the order it
// asks them.
std::string exerciseText(const Algorithm& rule, const RuleTally& tally) {
  // Goes by the rule's own kinds and not by the tally's: a kind without answers is shown as 0 of
  // 0, and a kind the rule does not ask is left out.
  std::string text = "the exercise by the " + std::string(rule.name) + " rule: ";
  const char* separator = "";
  for (const std::string_view kind : askedKinds(rule)) {
    const auto found = tally.find(kind);
    const std::array<std::int64_t, 2> part =
        found == tally.end() ? std::array<std::int64_t, 2>{} : found->second;
    text += separator + std::string(kind) + " " + std::to_string(part[0]) + " of " +
            std::to_string(part[1]);
    separator = ", ";
  }
  return text + " right.";
}

// The exercise's answers judged again: each question made again from the
// rule's run at its place, and only its first answer counted.
class ExerciseJudge {
 public:
  // Shares the practice judge's runs, so a rule met in both parts of the receipt is solved once.
  // That judge must outlive this one.
  explicit ExerciseJudge(AnswerJudge& runs) : runs_(runs) {}

  // The most answers the page gives: the questions of the rules named.
  std::size_t mostAnswers(const JsonValue& answers) {
    std::set<std::string, std::less<>> rules;
    for (const JsonValue& answer : answers.items) {
      rules.insert(std::string(textOf(answer.field("algorithm"), "exercise answer")));
    }
    std::size_t most = 0;
    for (const std::string& rule : rules) {
      // runOf throws for a name without a run, so an unknown rule is refused before an answer is
      // judged.
      most += questionCount(runOf(rule));
    }
    return most;
  }

  // Works as the practice judge does, but checks no numbering: an answer's place is its frame and
  // take, and questionsAt tells whether its kind is asked there.
  void judge(const JsonValue& answer, std::size_t number) {
    const std::string which = "exercise answer " + std::to_string(number);
    const std::string_view rule = textOf(answer.field("algorithm"), which);
    const std::string_view kind = textOf(answer.field("kind"), which);
    const auto frame = numberOf(answer.field("frame"));
    const auto take = numberOf(answer.field("take"));
    const PageRun& run = runOf(rule);
    // questionsAt gives nothing for a negative place, so -1 makes a missing frame or take fail the
    // test below.
    const auto kinds = questionsAt(run, frame.value_or(-1), take.value_or(-1));
    // Passing this is what lets isRight index the run's facts without tests: a kind is listed just
    // where its take, augmentation, level or operation is there.
    if (!frame || !take || std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
      throw NoReceipt{which + " answers no question the " + std::string(rule) +
                      " rule's exercise asks: " + std::string(kind) + " before frame " +
                      (frame ? std::to_string(*frame) : "none") +
                      (take && *take > 0 ? ", take " + std::to_string(*take) : "")};
    }
    // emplace reports whether the question is new, so the lookup and the record are one step. The
    // kind is part of the key, as one frame can ask several.
    if (!asked_.emplace(std::string(rule), std::string(kind), *frame, *take).second) {
      return;  // a question counts its first answer
    }
    const JsonValue* gaveUp = answer.field("gaveUp");
    // The field's presence is what counts, whatever its value. The question is then asked and not
    // right, and the rest of the answer is not looked at.
    const bool right =
        gaveUp == nullptr && isRight(run, which, kind, static_cast<std::size_t>(*frame),
                                     static_cast<std::size_t>(*take), answer);
    // Both lookups create what is missing at 0 of 0, so the tally holds just the rules and kinds
    // that were answered.
    auto& part = tally_[std::string(rule)][std::string(kind)];
    part[1] += 1;
    part[0] += right ? 1 : 0;
  }

  const ExerciseTally& tally() const { return tally_; }

 private:
  // The view is of the string inside the answer, so it lasts as long as the parsed receipt.
  static std::string_view textOf(const JsonValue* value, const std::string& which) {
    if (value == nullptr || value->kind != JsonValue::Kind::String) {
      throw NoReceipt{which + " is not one the page gives"};
    }
    return value->text;
  }

  const PageRun& runOf(std::string_view rule) {
    const PageRun* run = runs_.runBy(rule);
    if (run == nullptr) {
      throw NoReceipt{"an exercise answer names no rule of the program: '" + std::string(rule) +
                      "'"};
    }
    return *run;
  }

  // A whole number typed, against the one wanted.
  static bool typedIs(const std::string& which, const JsonValue* typed, std::int64_t wanted) {
    // Something other than digits is refused as no answer of the page; digits of the wrong number
    // are merely not right.
    if (typed == nullptr || !isDigits(*typed)) {
      throw NoReceipt{which + " is not a whole number typed"};
    }
    return digitsAre(typed->text, wanted);
  }

  static bool isRight(const PageRun& run, const std::string& which, std::string_view kind,
                      std::size_t n, std::size_t k, const JsonValue& answer) {
    if (kind == "take") {
      // Takes count from 1 and are stored from 0: take 2 is compared with the entry at 1.
      return vertexIn(run, which, answer.field("vertex")) == takeOf(run, n, k);
    }
    if (kind == "path") {
      // The whole path must match, vertex by vertex. Another path that would also have room is not
      // right.
      return verticesIn(run, which, answer.field("path"), false, everyVertex(run)) == run.path(n);
    }
    if (kind == "bottleneck") {
      // Three vertices or more are refused by the limit, while a single one passes it and is
      // judged wrong.
      const auto arc = verticesIn(run, which, answer.field("arc"), false, 2);
      return arc.size() == 2 && isBottleneck(run, n, arc[0], arc[1]);
    }
    if (kind == "amount") {
      return typedIs(which, answer.field("typed"), run.exercise().amounts[n - 1]);
    }
    if (kind == "level") {
      // Read without a test, because questionsAt lists "level" just where levelAskedBefore gives a
      // value.
      return typedIs(which, answer.field("typed"), levelAskedBefore(run, n)->level);
    }
    // Must stay below the kinds above: those left belong to push-relabel's operations, a list with
    // nothing sure to be at n - 1 for a rule that augments paths.
    const OperationRecord& step = run.exercise().operations[n - 1];
    if (kind == "active") {
      return vertexIn(run, which, answer.field("vertex")) == step.vertex;
    }
    if (kind == "height") {
      return typedIs(which, answer.field("typed"), step.other);
    }
    // A push's arc: the one of its ends that is not the vertex pushing.
    const auto arc = verticesIn(run, which, answer.field("arc"), false, 2);
    // Either order of the ends will do: with 4 pushing to 7, both 4, 7 and 7, 4 give 7. An arc
    // that misses the pushing vertex gives 0, which is no vertex's number.
    const std::int32_t to = arc.size() != 2         ? 0
                            : arc[0] == step.vertex ? arc[1]
                            : arc[1] == step.vertex ? arc[0]
                                                    : 0;
    return to == step.other;
  }

  AnswerJudge& runs_;
  // Rule, kind, frame and take of the questions already counted.
  std::set<std::tuple<std::string, std::string, std::int64_t, std::int64_t>> asked_;
  ExerciseTally tally_;
};

// The exercise's score as the file gives it ({"rule": {"kind": [right,
// asked], ...}, ...}), if it is one.
std::optional<ExerciseTally> exerciseTallyOf(const JsonValue* given) {
  ExerciseTally tally;
  // No scores give an empty tally and not none, so that a receipt without an exercise agrees with
  // an exercise recomputed as empty.
  if (given == nullptr) {
    return tally;
  }
  if (given->kind != JsonValue::Kind::Object) {
    return std::nullopt;
  }
  for (const auto& [rule, kinds] : given->fields) {
    if (kinds.kind != JsonValue::Kind::Object) {
      return std::nullopt;
    }
    for (const auto& [kind, part] : kinds.fields) {
      const auto numbers = numbersOf(&part);
      if (!numbers || numbers->size() != 2) {
        return std::nullopt;
      }
      // Kinds at 0 of 0 are left out, with a rule that has nothing else, because the recomputed
      // tally holds answered kinds alone and the two are compared whole.
      if ((*numbers)[0] != 0 || (*numbers)[1] != 0) {
        tally[rule][kind] = {(*numbers)[0], (*numbers)[1]};
      }
    }
  }
  return tally;
}

// The receipt's network and answers, or why it holds none.
struct Receipt {
  // These point into the parsed receipt, which must outlive them.
  const JsonValue* network = nullptr;
  const JsonValue* answers = nullptr;
  // The exercise's answers and score; none in a receipt of practice alone.
  const JsonValue* exerciseAnswers = nullptr;
  const JsonValue* exerciseScores = nullptr;
};

Receipt receiptOf(const JsonValue& receipt) {
  if (receipt.kind != JsonValue::Kind::Object) {
    throw NoReceipt{"the receipt is no object"};
  }
  const auto version = numberOf(receipt.field("version"));
  // Tested before the fields, so that an older score gets this advice and not a complaint about a
  // field it lacks.
  if (version && *version < ReceiptVersion) {
    throw NoReceipt{
        "the score was saved by an earlier page, whose answers cannot be made again: "
        "answer its questions again in this page"};
  }
  Receipt held{receipt.field("network"), receipt.field("answers")};
  if (held.network == nullptr || held.network->field("text") == nullptr ||
      held.network->field("text")->kind != JsonValue::Kind::String ||
      held.network->field("format") == nullptr) {
    throw NoReceipt{"the receipt holds no network"};
  }
  if (held.answers == nullptr || held.answers->kind != JsonValue::Kind::Array) {
    throw NoReceipt{"the receipt holds no answers"};
  }
  // The exercise may be missing, but one that is there must hold a list of answers. Its scores may
  // still be null, which exerciseTallyOf reads as an empty tally.
  if (const JsonValue* exercise = receipt.field("exercise")) {
    held.exerciseAnswers = exercise->field("answers");
    held.exerciseScores = exercise->field("scores");
    if (held.exerciseAnswers == nullptr || held.exerciseAnswers->kind != JsonValue::Kind::Array) {
      throw NoReceipt{"the receipt's exercise holds no answers"};
    }
  }
  return held;
}

// Says whether the network is the practice network of the receipt's
// recipe; true where it is, or where the receipt claims none.
bool saysWhichNetwork(const JsonValue* recipe, const PageNetwork& network, TextOut& out) {
  if (recipe == nullptr || recipe->kind != JsonValue::Kind::String) {
    out << "The network is no practice network (the file names no recipe): " << shapeText(network)
        << lineEnd;
    return true;
  }
  const ParsedRecipe parsed = parsePracticeRecipe(recipe->text);
  // The recipe's network is written out as text and loaded by pageRunOf, as the file's own was, so
  // that both are compared in the same form. None where the recipe does not parse or its text does
  // not load.
  const std::optional<PageRun> again =
      parsed.recipe ? pageRunOf(practiceText(practiceNetwork(*parsed.recipe), false), false,
                                widestAlgorithm())
                    : std::nullopt;
  out << "The network is the practice network " << recipe->text << ": ";
  if (!again) {
    out << "the recipe makes no network" << lineEnd;
    return false;
  }
  const std::vector<std::string> differ = differences(network, again->network());
  out << "made again from its recipe, it is "
      << (differ.empty() ? "the same" : "another: " + joined(differ, "; ")) << lineEnd;
  return differ.empty();
}

// Judges the exercise's answers, bounded first as the practice answers are.
ExerciseTally judgeExercise(AnswerJudge& runs, const Receipt& held) {
  if (held.exerciseAnswers == nullptr) {
    return {};
  }
  ExerciseJudge judge(runs);
  const std::vector<JsonValue>& answers = held.exerciseAnswers->items;
  // Counting first also solves each rule named and refuses the unknown ones before the loop below.
  const std::size_t most = judge.mostAnswers(*held.exerciseAnswers);
  if (answers.size() > most) {
    throw NoReceipt{"the receipt holds " + std::to_string(answers.size()) +
                    " exercise answers, more than the " + std::to_string(most) +
                    " questions its exercises ask"};
  }
  for (std::size_t i = 0; i < answers.size(); ++i) {
    judge.judge(answers[i], i + 1);
  }
  return judge.tally();
}

// The exercise's score the file gives, in words.
std::string exerciseSaid(const std::optional<ExerciseTally>& given) {
  // None is a score in another form than the page's; an empty one is in its form, with no question
  // counted.
  if (!given) {
    return "a score the page does not write";
  }
  std::vector<std::string> said;
  for (const auto& [rule, tally] : *given) {
    // These names are the file's own and were not checked on the way, so a rule may be unknown
    // here, unlike in the recomputed tally.
    const Algorithm* algorithm = algorithmNamed(rule);
    said.push_back(algorithm == nullptr ? "a rule the program does not have, '" + rule + "'"
                                        : exerciseText(*algorithm, tally));
  }
  return said.empty() ? "no question answered" : joined(said, "; ");
}

}  // namespace

// Returns 0 where the digest fits, the network is its recipe's and both scores agree; 3 where one
// of these differs; and 1 where the bytes cannot be judged as a score. The digest comes first,
// then the network, then the answers, and what was found so far is written even if a later step
// refuses the file.
int checkScore(std::string_view bytes, std::string_view name, TextOut& out, TextOut& err) {
  const std::string where(name);
  // Flushes what was already said before the reason is written, so the two come out in order where
  // both streams go to one place.
  const auto refuse = [&](const std::string& why) {
    out.flush();
    err << "maxflow: " << where << ": " << why << lineEnd;
    return 1;
  };
  // One line feed at the end is let pass, since the size test below is exact.
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.remove_suffix(1);
  }
  // The last place is wanted, as the same characters could come earlier inside the receipt.
  const std::size_t digestAt = bytes.rfind(DigestField);
  constexpr std::size_t DigestLength = 64;
  // The 2 is the closing quote and brace. With the exact size, nothing can stand between the
  // digest and the end.
  if (!bytes.starts_with(Head) || digestAt == std::string_view::npos ||
      bytes.size() != digestAt + DigestField.size() + DigestLength + 2 || !bytes.ends_with("\"}")) {
    return refuse("not a score saved by the step-by-step page");
  }
  // The length cannot go below zero: Head has no comma, so DigestField, which begins with one,
  // cannot start inside it.
  const std::string_view body = bytes.substr(Head.size(), digestAt - Head.size());
  const std::string_view digest = bytes.substr(digestAt + DigestField.size(), DigestLength);
  if (sha256Hex(body) != digest) {
    out << where << ": the digest does not match the contents: the file was changed after the "
        << "page saved it" << lineEnd;
    return 3;
  }
  out << where << ": the digest matches the contents" << lineEnd;
  // Must live to the end of the function: the receipt's pointers and the judge's view of the
  // network text lead into it.
  ParsedJson parsed = parseJson(body);
  if (!parsed.value) {
    return refuse("the receipt is not JSON: " + parsed.problem);
  }
  try {
    const Receipt held = receiptOf(*parsed.value);
    AnswerJudge judge(held.network->field("text")->text,
                      held.network->field("format")->text == "dimacs");
    // Run first to learn whether the network can be read at all, and to have its edges for the
    // recipe's test. The pointer stays good while the judge adds other rules.
    const PageRun* widest = judge.runBy("widest");
    if (widest == nullptr) {
      return refuse("its network cannot be read");
    }
    const bool same = saysWhichNetwork(parsed.value->field("recipe"), widest->network(), out);
    // Bounded before any answer is judged: each costs what it names.
    const std::size_t most = judge.mostAnswers(*held.answers);
    if (held.answers->items.size() > most) {
      throw NoReceipt{"the receipt holds " + std::to_string(held.answers->items.size()) +
                      " answers, more than the " + std::to_string(most) +
                      " questions its network's pages ask"};
    }
    for (std::size_t i = 0; i < held.answers->items.size(); ++i) {
      judge.judge(held.answers->items[i], i + 1);
    }
    const ExerciseTally exercise = judgeExercise(judge, held);
    for (const auto& [rule, tally] : exercise) {
      // Used without a test for null, as the tally holds just rules that had a run.
      out << "Recomputed, " << exerciseText(*algorithmNamed(rule), tally) << lineEnd;
    }
    const Tally& tally = judge.tally();
    out << "Recomputed: " << tally.text() << lineEnd;
    const JsonValue* summary = parsed.value->field("summary");
    const std::optional<Tally> given = Tally::of(parsed.value->field("tally"));
    // The words and the numbers must both agree; a missing summary or a tally in another form
    // counts as disagreeing.
    const bool agrees =
        summary != nullptr && summary->text == tally.text() && given && given->parts == tally.parts;
    const std::optional<ExerciseTally> exerciseGiven = exerciseTallyOf(held.exerciseScores);
    // A score that could not be read is none, which is unequal even to an empty tally.
    const bool exerciseAgrees = exerciseGiven == exercise;
    const std::string said = summary == nullptr ? std::string("nothing") : summary->text;
    if (agrees && exerciseAgrees) {
      out << "The file says the same." << lineEnd;
    } else if (!agrees) {
      // The file's tally is added just where it tells something other than its summary does.
      out << "The file says otherwise: " << said
          << (given && given->text() != said ? " (its tally: " + given->text() + ")" : "")
          << lineEnd;
    }
    if (!exerciseAgrees) {
      out << "The file says otherwise of the exercise: " << exerciseSaid(exerciseGiven) << lineEnd;
    }
    return same && agrees && exerciseAgrees ? 0 : 3;
  } catch (const NoReceipt& refused) {
    return refuse(refused.why);
  }
}

int checkScoreFile(const char* path) {
  const int fd = openNetworkFile(path);
  if (fd < 0) {
    writeProblem(path, std::strerror(errno));
    return 1;
  }
  std::string bytes;
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    // A signal broke the read off before it got a byte, so it is tried again.
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      // Kept before close, which may set errno itself.
      const int error = errno;
      ::close(fd);
      writeProblem(path, std::strerror(error));
      return 1;
    }
    if (got == 0) {
      break;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    // Tested after each chunk, so at most 65536 bytes beyond the limit are held, even for input
    // whose size is not known beforehand.
    if (bytes.size() > LargestReceipt) {
      ::close(fd);
      writeProblem(path, "larger than any score the page saves");
      return 1;
    }
  }
  ::close(fd);
  return checkScore(bytes, path, standardOutput, standardError);
}
