// Each answer is judged again from the network alone: the run is solved
// again by the answer's rule, as the page solved it, and a cut, a fault or
// the residual capacities are judged by the rules the page follows.
#include "score/score_check.hpp"

#include "flow/algorithms.hpp"
#include "network/dimacs_reader.hpp"
#include "network/network_input.hpp"
#include "network/reader.hpp"
#include "practice/practice_network.hpp"
#include "score/json_value.hpp"
#include "steps/sha256.hpp"
#include "steps/steps_page.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr std::string_view Head = "{\"receipt\":";
constexpr std::string_view DigestField = ",\"sha256\":\"";
constexpr std::size_t LargestReceipt = std::size_t{64} << 20;
constexpr std::int64_t Least = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Most = std::numeric_limits<std::int32_t>::max();

// A run as its page holds it: the page's edges, and the flow of each
// after each augmentation, with its path and amount.
struct PageRun {
  std::vector<PageEdge> edges;
  std::vector<std::vector<std::int32_t>> flows;  // flows[n]: after n augmentations
  std::vector<std::vector<std::int32_t>> paths;  // paths[n - 1]: augmentation n's
  std::vector<std::int64_t> values;              // values[n]: after n
  std::int32_t source = 0;
  std::int32_t sink = 0;
};

// Loads the text as the page's engine does, and solves it by the rule.
std::optional<PageRun> pageRunOf(std::string_view text, bool dimacs, const Algorithm& algorithm) {
  NetworkInput input(text);
  if (dimacs ? loadDimacsNetwork(input, "network", true) : loadNetwork(input, "network")) {
    return std::nullopt;
  }
  StepRecorder steps(algorithm);
  solveForPage(algorithm, steps);
  PageRun run{steps.edges(), {}, {}, {0}, source, sink};
  run.flows.emplace_back(run.edges.size(), 0);
  for (const AugmentationRecord& augmentation : steps.augmentations()) {
    std::vector<std::int32_t> flow = run.flows.back();
    for (const auto& [edge, value] : augmentation.flows) {
      flow[static_cast<std::size_t>(edge)] = value;
    }
    run.flows.push_back(std::move(flow));
    run.paths.push_back(augmentation.path);
    run.values.push_back(run.values.back() + augmentation.amount);
  }
  return run;
}

// The residual capacity from a to b of the flow on the page's edges.
std::int64_t roomOf(const PageRun& run, const std::vector<std::int32_t>& flow, std::int32_t a,
                    std::int32_t b) {
  std::int64_t room = 0;
  for (std::size_t i = 0; i < run.edges.size(); ++i) {
    const PageEdge& edge = run.edges[i];
    if (edge.tail == a && edge.head == b) {
      room += edge.capacity - flow[i];
    } else if (edge.tail == b && edge.head == a) {
      room += flow[i];
    }
  }
  return room;
}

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

std::optional<std::int32_t> numberOf(const JsonValue* value) {
  if (value == nullptr || value->kind != JsonValue::Kind::Number || value->number < Least ||
      value->number > Most) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value->number);
}

// Frame n of the page: after min(n, its augmentations); the frame after
// the last is the cut's, with the last flow.
std::size_t frameOf(const PageRun& run, std::int32_t n) {
  return std::min(static_cast<std::size_t>(std::max(n, 0)), run.paths.size());
}

// A cut at frame n proves the flow there maximum: source in, sink out,
// its capacity the flow's value.
bool cutProves(const PageRun& run, std::int32_t frame, const std::vector<std::int32_t>& sideList) {
  const std::set<std::int32_t> side(sideList.begin(), sideList.end());
  if (!side.contains(run.source) || side.contains(run.sink)) {
    return false;
  }
  std::int64_t capacity = 0;
  for (const PageEdge& edge : run.edges) {
    if (side.contains(edge.tail) && !side.contains(edge.head)) {
      capacity += edge.capacity;
    }
  }
  return capacity == run.values[frameOf(run, frame)];
}

// The answer to "where is this flow wrong": an edge over its capacity, a
// vertex that does not send what it receives, or, of a flow, an
// augmenting path.
bool faultFound(const PageRun& run, const JsonValue& answer) {
  const auto flow = numbersOf(answer.field("flow"));
  if (!flow || flow->size() != run.edges.size()) {
    return false;
  }
  std::set<std::size_t> over;
  std::map<std::int32_t, std::int64_t> balance;
  for (std::size_t i = 0; i < run.edges.size(); ++i) {
    if ((*flow)[i] > run.edges[i].capacity || (*flow)[i] < 0) {
      over.insert(i);
    }
    balance[run.edges[i].tail] -= (*flow)[i];
    balance[run.edges[i].head] += (*flow)[i];
  }
  std::set<std::int32_t> unbalanced;
  for (const auto& [v, net] : balance) {
    if (v != run.source && v != run.sink && net != 0) {
      unbalanced.insert(v);
    }
  }
  if (const auto edge = numberOf(answer.field("edge"))) {
    return *edge >= 0 && over.contains(static_cast<std::size_t>(*edge));
  }
  if (const auto vertex = numberOf(answer.field("vertex"))) {
    return unbalanced.contains(*vertex);
  }
  const auto path = numbersOf(answer.field("path"));
  if (!path || path->size() < 2 || !over.empty() || !unbalanced.empty() ||
      path->front() != run.source || path->back() != run.sink) {
    return false;
  }
  const std::set<std::int32_t> distinct(path->begin(), path->end());
  if (distinct.size() != path->size()) {
    return false;
  }
  for (std::size_t i = 1; i < path->size(); ++i) {
    if (roomOf(run, *flow, (*path)[i - 1], (*path)[i]) <= 0) {
      return false;
    }
  }
  return true;
}

// The residual capacities typed after augmentation n: of each arc of its
// path, then of its reverse.
bool residualsRight(const PageRun& run, std::int32_t n, const JsonValue* typed) {
  if (n < 1 || static_cast<std::size_t>(n) > run.paths.size() || typed == nullptr ||
      typed->kind != JsonValue::Kind::Array) {
    return false;
  }
  const std::vector<std::int32_t>& path = run.paths[static_cast<std::size_t>(n) - 1];
  const std::vector<std::int32_t>& flow = run.flows[static_cast<std::size_t>(n)];
  std::vector<std::int64_t> rooms;
  for (std::size_t i = 1; i < path.size(); ++i) {
    rooms.push_back(roomOf(run, flow, path[i - 1], path[i]));
    rooms.push_back(roomOf(run, flow, path[i], path[i - 1]));
  }
  if (typed->items.size() != rooms.size()) {
    return false;
  }
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    const JsonValue& item = typed->items[i];
    // A whole number, as the page reads it: 07 is 7.
    const std::string& digits = item.text;
    if (item.kind != JsonValue::Kind::String || digits.empty() || digits.size() > 18 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::stoll(digits) != rooms[i]) {
      return false;
    }
  }
  return true;
}

struct Tally {
  std::array<std::array<std::int64_t, 2>, 3> parts{};  // cut, fault, residual: right, asked
  std::string text() const {
    const auto part = [this](const char* name, std::size_t i) {
      return std::string(name) + " " + std::to_string(parts[i][0]) + " of " +
             std::to_string(parts[i][1]);
    };
    return part("Proofs", 0) + ", " + part("faults", 1) + ", " + part("residual networks", 2) +
           " right.";
  }
};

constexpr std::array<std::string_view, 3> Kinds{"cut", "fault", "residual"};

// What a receipt holds, or why it is none.
struct Receipt {
  const JsonValue* network = nullptr;
  const JsonValue* answers = nullptr;
  std::vector<PageEdge> edges;
};

std::optional<std::string> receiptProblem(const JsonValue& receipt, Receipt& held) {
  if (receipt.kind != JsonValue::Kind::Object) {
    return "the receipt is no object";
  }
  held.network = receipt.field("network");
  held.answers = receipt.field("answers");
  const JsonValue* edges = receipt.field("edges");
  if (held.network == nullptr || held.network->field("text") == nullptr ||
      held.network->field("text")->kind != JsonValue::Kind::String ||
      held.network->field("format") == nullptr) {
    return "the receipt holds no network";
  }
  if (held.answers == nullptr || held.answers->kind != JsonValue::Kind::Array) {
    return "the receipt holds no answers";
  }
  if (edges == nullptr || edges->kind != JsonValue::Kind::Array) {
    return "the receipt holds no edges";
  }
  for (const JsonValue& edge : edges->items) {
    const auto numbers = numbersOf(&edge);
    if (!numbers || numbers->size() != 3) {
      return "an edge of the receipt is not [tail, head, capacity]";
    }
    held.edges.push_back({(*numbers)[0], (*numbers)[1], (*numbers)[2]});
  }
  return std::nullopt;
}

bool sameEdges(const std::vector<PageEdge>& a, const std::vector<PageEdge>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const PageEdge& x, const PageEdge& y) {
                      return x.tail == y.tail && x.head == y.head && x.capacity == y.capacity;
                    });
}

}  // namespace

int checkScore(std::string_view bytes, std::string_view name, TextOut& out, TextOut& err) {
  const std::string where(name);
  const auto refuse = [&](const std::string& why) {
    err << "maxflow: " << where << ": " << why << lineEnd;
    return 1;
  };
  if (!bytes.empty() && bytes.back() == '\n') {
    bytes.remove_suffix(1);
  }
  const std::size_t digestAt = bytes.rfind(DigestField);
  constexpr std::size_t DigestLength = 64;
  if (!bytes.starts_with(Head) || digestAt == std::string_view::npos ||
      bytes.size() != digestAt + DigestField.size() + DigestLength + 2 || !bytes.ends_with("\"}")) {
    return refuse("not a score saved by the step-by-step page");
  }
  const std::string_view body = bytes.substr(Head.size(), digestAt - Head.size());
  const std::string_view digest = bytes.substr(digestAt + DigestField.size(), DigestLength);
  if (sha256Hex(body) != digest) {
    out << where << ": the digest does not match the contents: the file was changed after the "
        << "page saved it" << lineEnd;
    return 3;
  }
  out << where << ": the digest matches the contents" << lineEnd;
  ParsedJson parsed = parseJson(body);
  if (!parsed.value) {
    return refuse("the receipt is not JSON: " + parsed.problem);
  }
  Receipt held;
  if (const auto problem = receiptProblem(*parsed.value, held)) {
    return refuse(*problem);
  }
  const std::string& text = held.network->field("text")->text;
  const bool dimacs = held.network->field("format")->text == "dimacs";
  bool matches = true;
  // The runs by each rule the answers name, made once.
  std::map<std::string, std::optional<PageRun>, std::less<>> runs;
  const auto runBy = [&](std::string_view rule) -> const std::optional<PageRun>& {
    auto found = runs.find(rule);
    if (found == runs.end()) {
      const Algorithm* algorithm = algorithmNamed(rule);
      found =
          runs.emplace(std::string(rule),
                       algorithm == nullptr ? std::nullopt : pageRunOf(text, dimacs, *algorithm))
              .first;
    }
    return found->second;
  };
  const std::optional<PageRun>& widest = runBy("widest");
  if (!widest) {
    return refuse("its network cannot be read");
  }
  if (!sameEdges(widest->edges, held.edges)) {
    out << "The network the file holds is not the one its answers were given on" << lineEnd;
    matches = false;
  }
  if (const JsonValue* recipe = parsed.value->field("recipe");
      recipe != nullptr && recipe->kind == JsonValue::Kind::String) {
    const ParsedRecipe made = parsePracticeRecipe(recipe->text);
    const std::optional<PageRun> again =
        made.recipe ? pageRunOf(practiceText(practiceNetwork(*made.recipe), false), false,
                                widestAlgorithm())
                    : std::nullopt;
    const bool same = again && sameEdges(again->edges, held.edges);
    out << "The network is the practice network " << recipe->text << ": made again from its "
        << "recipe, it is " << (same ? "the same" : "another") << lineEnd;
    matches = matches && same;
  } else {
    out << "The network is the one the file holds: " << static_cast<std::int64_t>(held.edges.size())
        << " edges" << lineEnd;
  }
  Tally tally;
  std::set<std::int64_t> counted;
  for (const JsonValue& answer : held.answers->items) {
    const JsonValue* kind = answer.field("kind");
    const JsonValue* rule = answer.field("algorithm");
    const JsonValue* const question = answer.field("question");
    const auto* const part =
        kind == nullptr ? Kinds.end() : std::find(Kinds.begin(), Kinds.end(), kind->text);
    if (part == Kinds.end() || rule == nullptr || question == nullptr ||
        question->kind != JsonValue::Kind::Number) {
      return refuse("an answer is not one the page gives");
    }
    const std::optional<PageRun>& run = runBy(rule->text);
    if (!run) {
      return refuse("an answer names no rule of the program: '" + rule->text + "'");
    }
    const auto frame = numberOf(answer.field("frame"));
    bool right = false;
    if (*part == "cut") {
      const auto side = numbersOf(answer.field("side"));
      right = frame && side && cutProves(*run, *frame, *side);
    } else if (*part == "fault") {
      right = faultFound(*run, answer);
    } else {
      right = frame && residualsRight(*run, *frame, answer.field("typed"));
    }
    // A question counts its first answer.
    if (counted.insert(question->number).second) {
      auto& tallied = tally.parts[static_cast<std::size_t>(part - Kinds.begin())];
      tallied[1] += 1;
      tallied[0] += right ? 1 : 0;
    }
  }
  out << "Recomputed: " << tally.text() << lineEnd;
  const JsonValue* summary = parsed.value->field("summary");
  const bool same = summary != nullptr && summary->text == tally.text();
  out << (same ? "The file says the same."
               : "The file says otherwise: " + (summary == nullptr ? "nothing" : summary->text))
      << lineEnd;
  return matches && same ? 0 : 3;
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
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      const int error = errno;
      ::close(fd);
      writeProblem(path, std::strerror(error));
      return 1;
    }
    if (got == 0) {
      break;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
    if (bytes.size() > LargestReceipt) {
      ::close(fd);
      writeProblem(path, "larger than any score the page saves");
      return 1;
    }
  }
  ::close(fd);
  return checkScore(bytes, path, standardOutput, standardError);
}
