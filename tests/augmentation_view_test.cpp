// What a run shows of its augmentations: the lines of --paths, and the
// pictures Graphviz renders, through the real program.
#include "network/network.hpp"
#include "render/child_process.hpp"
#include "testing/network_text.hpp"
#include "testing/reference_flow.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/installed_tool.hpp"
#include "tests/support/network_fixture.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string TwelveResult = "\nAfter 7 augmentations, the Max Flow result is: 23\n";

TEST_F(ProgramTest, PathsOfTheTwelveVertexExample) {
  const Outcome r = run("", "--paths twelve.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Augmentation 1: 6 along 1 2 6 10 12 (total 6)\n"
            "Augmentation 2: 6 along 1 4 7 11 12 (total 12)\n"
            "Augmentation 3: 4 along 1 2 5 9 12 (total 16)\n"
            "Augmentation 4: 3 along 1 3 6 9 12 (total 19)\n"
            "Augmentation 5: 2 along 1 3 7 4 8 11 12 (total 21)\n"
            "Augmentation 6: 1 along 1 3 7 10 9 12 (total 22)\n"
            "Augmentation 7: 1 along 1 3 7 11 12 (total 23)\n" +
                TwelveResult);
}

struct PathLine {
  std::int64_t amount = 0;
  std::vector<std::int32_t> vertices;
  std::int64_t total = 0;
};

// "Augmentation N: A along V... (total T)"
PathLine parsePathLine(const std::string& line) {
  PathLine parsed;
  std::istringstream words(line.substr(line.find(':') + 1));
  std::string word;
  words >> parsed.amount >> word;
  while (words >> word && word != "(total") {
    parsed.vertices.push_back(std::stoi(word));
  }
  words >> parsed.total;
  return parsed;
}

// On random networks, replayed on the program's own tables: every path
// runs from the source to the sink over pairs with residual capacity for
// its amount before it is pushed, the totals add up, and the last is the
// maximum flow of an independent algorithm.
TEST_F(ProgramTest, PathsAreAugmentingPathsThatAddUpToTheMaximum) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::string text = randomSmallNetwork(seed, 25);
    write("net.txt", text);
    const Outcome r = run("", "--no-trace --paths net.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    loadValid(text);
    const std::int64_t maximum = referenceMaxFlow();
    std::istringstream lines(r.out);
    std::int64_t total = 0;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
      const PathLine path = parsePathLine(line);
      ASSERT_GE(path.vertices.size(), 2U) << line;
      EXPECT_EQ(path.vertices.front(), source) << line;
      EXPECT_EQ(path.vertices.back(), sink) << line;
      for (std::size_t i = 0; i + 1 < path.vertices.size(); ++i) {
        ASSERT_GE(residualCapacity(path.vertices[i], path.vertices[i + 1]), path.amount) << line;
      }
      for (std::size_t i = 0; i + 1 < path.vertices.size(); ++i) {
        pushFlow(path.vertices[i], path.vertices[i + 1], static_cast<std::int32_t>(path.amount));
      }
      total += path.amount;
      EXPECT_EQ(path.total, total) << line;
    }
    EXPECT_EQ(total, maximum);
    EXPECT_NE(r.out.find("Max Flow result is: " + std::to_string(maximum) + "\n"),
              std::string::npos);
  }
}

TEST_F(ProgramTest, SvgAndPngAreRenderedInOneStep) {
  SKIP_WITHOUT_GRAPHVIZ();
  const Outcome r = run("", "--no-trace --svg=pic.svg --png=pic.png twelve.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, TwelveResult);
  const std::string svg = readFile(dir_ / "pic.svg");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("filled: source side of a minimum cut"), std::string::npos);
  EXPECT_EQ(readFile(dir_ / "pic.png").substr(0, 4), "\x89PNG");
}

TEST_F(ProgramTest, MissingGraphvizIsSaidAfterTheResult) {
  const std::string command = "cd '" + dir_.string() + "' && PATH=/nonexistent " + program() +
                              " --no-trace --svg=pic.svg twelve.txt > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readFile(dir_ / "stdout.txt"), TwelveResult);
  EXPECT_EQ(readFile(dir_ / "stderr.txt"),
            "maxflow: --svg needs Graphviz (the dot program), which was not found\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pic.svg"));
}

// A dot program of the test's own, first on PATH, and what the program says
// of it.
struct FakeDotCase {
  const char* name;
  std::string script;  // the body of the shell script
  int mode;            // the script's permissions
  std::string err;
};

void PrintTo(const FakeDotCase& tested, std::ostream* out) { *out << tested.name; }

class FakeDotTest : public ProgramTest, public testing::WithParamInterface<FakeDotCase> {};

TEST_P(FakeDotTest, SaysWhatBecameOfDot) {
  const FakeDotCase& c = GetParam();
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  writeFile(bin / "dot", "#!/bin/sh\n" + c.script + "\n");
  fs::permissions(bin / "dot", static_cast<fs::perms>(c.mode));
  const std::string command = "cd '" + dir_.string() + "' && PATH='" + bin.string() + "' " +
                              program() +
                              " --no-trace --svg=pic.svg twelve.txt > stdout.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readFile(dir_ / "stdout.txt"), TwelveResult);
  EXPECT_EQ(readFile(dir_ / "stderr.txt"), c.err);
  EXPECT_FALSE(fs::exists(dir_ / "pic.svg"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FakeDotTest,
    testing::Values(
        FakeDotCase{"ExitsWithAMessage",
                    "/bin/cat > /dev/null\necho 'Error: <stdin>: syntax error in line 1' >&2\n"
                    "echo 'a second line' >&2\nexit 3",
                    0755,
                    "maxflow: --svg: Graphviz's dot failed (exit 3): Error: <stdin>: syntax "
                    "error in line 1\n"},
        FakeDotCase{"ExitsSilently", "exit 1", 0755,
                    "maxflow: --svg: Graphviz's dot failed (exit 1)\n"},
        FakeDotCase{"KilledBySegmentationFault", "echo '<svg' \nkill -SEGV $$", 0755,
                    "maxflow: --svg: Graphviz's dot was killed by signal 11 (Segmentation "
                    "fault)\n"},
        FakeDotCase{"WritesNothing", "/bin/cat > /dev/null\nexit 0", 0755,
                    "maxflow: --svg: Graphviz's dot wrote nothing\n"},
        FakeDotCase{"CannotBeRun", "exit 0", 0644,
                    "maxflow: --svg: Graphviz's dot could not be started: Permission denied\n"}),
    CaseName{});

}  // namespace

namespace {

// The page without the bytes of its script and style, and of their hashes
// in its security policy: its markup and data. The script's behaviour is
// held by the browser tests, not by its bytes.
std::string markupAndData(std::string page) {
  const auto cut = [&page](const std::string& from, const std::string& to) {
    const std::size_t start = page.find(from);
    const std::size_t end = start == std::string::npos ? start : page.find(to, start + from.size());
    if (end != std::string::npos) {
      page.replace(start + from.size(), end - start - from.size(), "...");
    }
  };
  cut("<script>", "</script>");
  cut("<style>", "</style>");
  // The engine is the program itself, which changes with any of its files
  // (and is missing where the build had no WebAssembly compiler).
  cut("<script type=\"application/wasm\" id=\"engine\">", "</script>");
  cut("script-src 'sha256-", "'");
  cut("style-src 'sha256-", "'");
  return page;
}

// The page of the twelve-vertex example with the program's own layout:
// its markup and data change only on purpose (make the file again with
// `PATH=/nonexistent maxflow --steps=twelve-vertices.html twelve.txt`, the
// example copied as twelve.txt, and put it through markupAndData).
TEST_F(ProgramTest, StepsPageOfTheTwelveVertexExampleMatchesGolden) {
  const std::string command = "cd '" + dir_.string() + "' && PATH=/nonexistent " + program() +
                              " --steps=page.html twelve.txt > stdout.txt 2> stderr.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir_ / "stderr.txt");
  const std::string page = readFile(dir_ / "page.html");
  EXPECT_NE(page.find("<script>\"use strict\";"), std::string::npos);
  EXPECT_EQ(markupAndData(page), readFile(std::filesystem::path(MAXFLOW_SOURCE_DIR) / "tests" /
                                          "golden" / "twelve-vertices.html"));
}

}  // namespace

namespace {

// A program that runs past its time is killed and said to be so, without
// waiting for it.
TEST(ChildProcess, RunPastItsTimeIsKilled) {
  std::string pattern = (std::filesystem::temp_directory_path() / "maxflow-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  const std::filesystem::path forever = dir / "forever";
  writeFile(forever, "#!/bin/sh\nwhile :; do :; done\n");
  std::filesystem::permissions(forever, std::filesystem::perms(0755));
  const auto started = std::chrono::steady_clock::now();
  const ChildRun run = runProgram({forever.string()}, STDIN_FILENO, 1);
  EXPECT_EQ(run.end, ChildRun::End::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  std::filesystem::remove_all(dir);
}

}  // namespace
