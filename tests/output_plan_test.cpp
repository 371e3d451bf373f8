// The plan of a run's outputs through the real program: every combination
// of up to three output options, with and without --json, in both
// formats, either makes all its outputs or is refused as a wrong command
// line; and every report of one run shows the same cut.
#include "testing/json_check.hpp"
#include "tests/support/installed_tool.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An output option: its words, the file it writes (if any), and whether it
// takes standard output for itself.
struct OutputOption {
  const char* words;
  const char* file;
  const char* owner;  // "picture", "solution", "check", or none
  std::function<bool(const std::string&)> isOfItsKind;
};

bool startsWith(const std::string& text, std::string_view start) {
  return text.rfind(start, 0) == 0;
}

bool isDigraph(const std::string& text) {
  return startsWith(text, "digraph maxflow {") && text.ends_with("}\n");
}
bool isSvg(const std::string& text) { return text.find("<svg") != std::string::npos; }
bool isPng(const std::string& text) { return startsWith(text, "\x89PNG\r\n\x1a\n"); }
bool isPage(const std::string& text) {
  return startsWith(text, "<!DOCTYPE html>") && text.ends_with("</html>\n");
}
bool isSolution(const std::string& text) {
  return startsWith(text, "c maxflow") && text.find("\ns 5\n") != std::string::npos;
}

std::vector<OutputOption> outputOptions() {
  std::vector<OutputOption> options = {
      {"--cut", nullptr, nullptr, nullptr},
      {"--flows", nullptr, nullptr, nullptr},
      {"--paths", nullptr, nullptr, nullptr},
      {"--dot=picture.dot", "picture.dot", nullptr, isDigraph},
      {"--dot=-", nullptr, "picture", nullptr},
      {"--steps=page.html", "page.html", nullptr, isPage},
      {"--solution=best.sol", "best.sol", nullptr, isSolution},
      {"--solution=-", nullptr, "solution", nullptr},
      {"--check=given.sol", nullptr, "check", nullptr},
      {"--algorithm=dinic", nullptr, nullptr, nullptr},
      {"--compare", nullptr, "comparison", nullptr},
      {"--generate=grid,9,1", nullptr, "network", nullptr},
      {"--check-score=score.json", nullptr, "score", nullptr},
  };
  if (graphvizInstalled()) {
    options.push_back({"--svg=picture.svg", "picture.svg", nullptr, isSvg});
    options.push_back({"--png=picture.png", "picture.png", nullptr, isPng});
  }
  return options;
}

bool has(const std::vector<const OutputOption*>& chosen, std::string_view words) {
  return std::ranges::any_of(
      chosen, [words](const OutputOption* option) { return startsWith(option->words, words); });
}

// The rules of the command line, as the manual states them: each file
// option once, one owner of
// standard output; --check with no report of a run; a picture or solution
// on standard output with no --cut or --flows; --generate and
// --check-score with no FILE.
bool refused(const std::vector<const OutputOption*>& chosen, bool json) {
  // They read no network, and every combination names one.
  if (has(chosen, "--generate") || has(chosen, "--check-score")) {
    return true;
  }
  if ((has(chosen, "--dot=-") && has(chosen, "--dot=picture")) ||
      (has(chosen, "--solution=-") && has(chosen, "--solution=best"))) {
    return true;  // an option given twice
  }
  // --json makes the document of what owns standard output, or is its owner.
  int owners = json && !has(chosen, "--check") && !has(chosen, "--compare") ? 1 : 0;
  for (const OutputOption* option : chosen) {
    owners += option->owner != nullptr ? 1 : 0;
  }
  if (owners > 1) {
    return true;
  }
  if (has(chosen, "--check") && chosen.size() > 1) {
    return true;
  }
  // The comparison is a table of several algorithms, no report of one run;
  // the check follows the widest search.
  if (has(chosen, "--compare") && chosen.size() > 1) {
    return true;
  }
  if (has(chosen, "--algorithm") && has(chosen, "--check")) {
    return true;
  }
  return (has(chosen, "--dot=-") || has(chosen, "--solution=-")) &&
         (has(chosen, "--cut") || has(chosen, "--flows"));
}

// The result line of the sample network, by the widest search or Dinic.
std::string resultLine(const std::vector<const OutputOption*>& chosen) {
  return has(chosen, "--algorithm")
             ? "\nAfter 2 phases and 3 augmentations, the Max Flow result is: 5\n"
             : "\nAfter 3 augmentations, the Max Flow result is: 5\n";
}

// What standard output holds, by its owner.
bool ownerWrote(const std::vector<const OutputOption*>& chosen, bool json, const std::string& out) {
  if (has(chosen, "--compare")) {
    return json ? isJsonDocument(out) && out.find("\"comparison\": [") != std::string::npos
                : startsWith(out, "\nalgorithm     maximum flow") &&
                      out.find("\npush-relabel             5") != std::string::npos;
  }
  if (has(chosen, "--check")) {
    return json ? isJsonDocument(out) && out.find("\"verdict\": \"maximum\"") != std::string::npos
                : startsWith(out, "a maximum flow of value 5: ") && out.ends_with(" proves it\n");
  }
  if (json) {
    return isJsonDocument(out) && out.find("\"maximum_flow\": 5") != std::string::npos &&
           (out.find("\"paths\": ") != std::string::npos) == has(chosen, "--paths") &&
           (out.find("\"cut\": ") != std::string::npos) == has(chosen, "--cut") &&
           (out.find("\"flows\": ") != std::string::npos) == has(chosen, "--flows");
  }
  if (has(chosen, "--dot=-")) {
    return isDigraph(out);
  }
  if (has(chosen, "--solution=-")) {
    return isSolution(out);
  }
  return out.find(resultLine(chosen)) != std::string::npos &&
         (out.find("Cut capacity: 5\n") != std::string::npos) == has(chosen, "--cut") &&
         (out.find("Edge flows") != std::string::npos) == has(chosen, "--flows") &&
         (out.find("Augmentation 1: ") != std::string::npos) == has(chosen, "--paths");
}

// Runs one combination in `folder` and checks what it left. Only the
// combinations that render a picture find Graphviz; the others' pages take
// the program's own layout, which is all they need, and much quicker.
void expectOutcome(const fs::path& folder, const std::string& program,
                   const std::vector<const OutputOption*>& chosen, bool json, bool dimacs) {
  std::string words = json ? "--json" : "";
  for (const OutputOption* option : chosen) {
    words += std::string(" ") + option->words;
  }
  SCOPED_TRACE(words + (dimacs ? " (DIMACS)" : ""));
  const bool renders = has(chosen, "--svg") || has(chosen, "--png");
  const Outcome r = runIn(folder,
                          (renders ? "" : "PATH=/nonexistent ") + program + " --no-trace " + words +
                              (dimacs ? " -F dimacs sample.max" : " sample.txt"),
                          "");
  EXPECT_FALSE(fs::exists(folder / "-"));
  if (refused(chosen, json)) {
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_TRUE(startsWith(r.err, "maxflow: ")) << r.err;
    EXPECT_EQ(r.out, "");
    for (const OutputOption* option : chosen) {
      EXPECT_FALSE(option->file != nullptr && fs::exists(folder / option->file)) << option->file;
    }
    return;
  }
  EXPECT_EQ(r.status, 0) << r.err;
  for (const OutputOption* option : chosen) {
    if (option->file != nullptr) {
      EXPECT_TRUE(option->isOfItsKind(readFile(folder / option->file))) << option->file;
      fs::remove(folder / option->file);
    }
  }
  EXPECT_TRUE(ownerWrote(chosen, json, r.out)) << r.out;
  if (has(chosen, "--dot=-") || has(chosen, "--solution=-")) {
    EXPECT_NE(r.err.find(resultLine(chosen)), std::string::npos) << r.err;
  }
}

// A combination: the options chosen, with or without --json, in either
// format.
struct Combination {
  std::vector<const OutputOption*> chosen;
  bool json;
  bool dimacs;
};

// Either format, with or without --json, and one of two halves of the
// sets of options: an eighth of the combinations, a test each, so that each
// is short and they run in parallel.
struct Kind {
  bool dimacs;
  bool json;
  std::uint32_t half;  // every other set of options, from the first (0) or the second (1)
};

std::vector<Combination> combinationsOf(const std::vector<OutputOption>& options, Kind kind) {
  const std::size_t n = options.size();
  std::vector<Combination> combinations;
  std::uint32_t counted = 0;
  for (std::uint32_t set = 0; set < (1U << n); ++set) {
    if (std::popcount(set) > 3 || counted++ % 2 != kind.half) {
      continue;
    }
    Combination combination{{}, kind.json, kind.dimacs};
    for (std::size_t i = 0; i < n; ++i) {
      if ((set >> i & 1U) != 0) {
        combination.chosen.push_back(&options[i]);
      }
    }
    combinations.push_back(std::move(combination));
  }
  return combinations;
}

void PrintTo(const Kind& kind, std::ostream* out) {
  *out << (kind.dimacs ? "DIMACS" : "the program's own format") << (kind.json ? ", --json" : "")
       << ", half " << kind.half + 1;
}

class OutputCombinations : public ProgramTest, public testing::WithParamInterface<Kind> {};

// The combinations run in parallel, a worker a core, each in a folder of
// its own with the networks and the flow to check.
TEST_P(OutputCombinations, EachMakesAllItsOutputsOrIsRefused) {
  if (!graphvizInstalled()) {
    EXPECT_FALSE(inContinuousIntegration()) << "Graphviz is not installed, which CI must have";
    std::printf("Graphviz is not installed: --svg and --png are left out\n");
  }
  const std::vector<OutputOption> options = outputOptions();
  const std::vector<Combination> combinations = combinationsOf(options, GetParam());
  const unsigned workers = std::max(2U, std::thread::hardware_concurrency());
  const fs::path examples = fs::path(MAXFLOW_SOURCE_DIR) / "examples";
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> threads;
  for (unsigned worker = 0; worker < workers; ++worker) {
    const fs::path folder = dir_ / ("worker" + std::to_string(worker));
    fs::create_directory(folder);
    fs::copy_file(examples / "sample-network.txt", folder / "sample.txt");
    fs::copy_file(examples / "sample-network.max", folder / "sample.max");
    writeFile(folder / "given.sol", "f 1 2 3\nf 1 3 2\nf 2 4 2\nf 3 4 3\nf 2 3 1\n");
    threads.emplace_back([&, folder] {
      for (std::size_t i = next++; i < combinations.size(); i = next++) {
        const Combination& c = combinations[i];
        expectOutcome(folder, program(), c.chosen, c.json, c.dimacs);
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::printf("%zu combinations run by %u workers\n", combinations.size(), workers);
}

std::vector<Kind> kinds() {
  std::vector<Kind> all;
  for (const bool dimacs : {false, true}) {
    for (const bool json : {false, true}) {
      for (const std::uint32_t half : {0U, 1U}) {
        all.push_back({dimacs, json, half});
      }
    }
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputCombinations, testing::ValuesIn(kinds()),
                         [](const testing::TestParamInfo<Kind>& kind) {
                           return std::string(kind.param.dimacs ? "Dimacs" : "Own") +
                                  (kind.param.json ? "Json" : "") + "Half" +
                                  std::to_string(kind.param.half + 1);
                         });

// The source side and capacity of the cut, as each report of one run
// gives them.
struct ShownCut {
  std::vector<int> side;
  std::int64_t capacity = -1;
  bool operator==(const ShownCut&) const = default;
};

std::vector<int> integersIn(const std::string& text) {
  std::vector<int> numbers;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    numbers.push_back(std::stoi(word));
  }
  return numbers;
}

// The text between `before` and `after` in `text`, or nothing.
std::string between(const std::string& text, const std::string& before, const std::string& after) {
  const std::size_t from = text.find(before);
  if (from == std::string::npos) {
    return "";
  }
  const std::size_t start = from + before.size();
  return text.substr(start, text.find(after, start) - start);
}

std::string commasAsSpaces(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  return text;
}

ShownCut cutOfText(const std::string& out) {
  return {integersIn(between(out, "Source side of a minimum cut:", "\n")),
          std::stoll(between(out, "Cut capacity: ", "\n"))};
}

ShownCut cutOfJson(const std::string& out) {
  EXPECT_TRUE(isJsonDocument(out)) << out;
  return {integersIn(commasAsSpaces(between(out, "\"source_side\": [", "]"))),
          std::stoll(between(between(out, "\"cut\": ", "}"), "], \"capacity\": ", "}"))};
}

// The filled vertices and the red edges' capacities of the digraph.
ShownCut cutOfPicture(const std::string& dot) {
  ShownCut cut{{}, 0};
  std::istringstream lines(dot);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("fillcolor=lightblue") != std::string::npos) {
      cut.side.push_back(std::stoi(line));
    }
    if (line.find("color=red") != std::string::npos) {
      cut.capacity += std::stoll(between(line, "/", "\""));
    }
  }
  return cut;
}

ShownCut cutOfPage(const std::string& page) {
  return {integersIn(commasAsSpaces(between(page, "\"sourceSide\":[", "]"))),
          std::stoll(between(page, "\"cut\":", ","))};
}

ShownCut cutOfCheck(const std::string& answer) {
  return {integersIn(between(answer, " around ", " proves it")),
          std::stoll(between(answer, "the cut of capacity ", " around"))};
}

// The text, the JSON, the picture, the page and the checker give one cut,
// whose capacity is the maximum: on the twelve-vertex example, and on a
// DIMACS network with opposite arcs near 2^31 - 1.
TEST_F(ProgramTest, EveryReportShowsTheOneCut) {
  write("wide.max",
        "p max 4 6\nn 1 s\nn 4 t\na 1 3 2\na 3 2 2\na 2 4 2\na 2 3 2147483647\na 1 2 1\n"
        "a 3 4 1\n");
  for (const auto& [network, maximum] :
       {std::pair<std::string, std::int64_t>{"twelve.txt", 23}, {"-F dimacs wide.max", 3}}) {
    SCOPED_TRACE(network);
    const Outcome text =
        run("", "-n --cut --dot=picture.dot --steps=page.html --solution=best.sol " + network);
    ASSERT_EQ(text.status, 0) << text.err;
    const ShownCut cut = cutOfText(text.out);
    EXPECT_EQ(cut.capacity, maximum);
    EXPECT_FALSE(cut.side.empty());
    const Outcome json = run("", "--json --cut " + network);
    EXPECT_EQ(cutOfJson(json.out), cut);
    EXPECT_EQ(cutOfPicture(readFile(dir_ / "picture.dot")), cut);
    EXPECT_EQ(cutOfPage(readFile(dir_ / "page.html")), cut);
    const Outcome check = run("", "--check=best.sol " + network);
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(cutOfCheck(check.out), cut) << check.out;
  }
}

// A flow file whose name holds a newline, a quote, a backslash, a control
// character and a byte that is not UTF-8: the checker's document is JSON,
// and holds the name escaped, the byte as U+FFFD.
TEST_F(ProgramTest, CheckAsJsonEscapesTheFlowFileName) {
  const std::string name = "we\"ird\\na\nme\x01\xff.sol";
  write(name, "f 3 1 2\n");
  const Outcome r = run("", "--json --check='" + name + "' twelve.txt");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_TRUE(isJsonDocument(r.out)) << r.out;
  EXPECT_NE(
      r.out.find("\"fault\": \"we\\\"ird\\\\na\\u000ame\\u0001\\ufffd.sol:1: the network has no "
                 "arc 3 -> 1\""),
      std::string::npos)
      << r.out;
}

}  // namespace
