// The real program, driven through its standard input as a user would.
#include "processor/builds.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/installed_tool.hpp"
#include "tests/support/network_texts.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The path 1-2-...-n with every capacity 1, so one augmentation of 1 is the whole maximum flow,
// whatever the length. chain(3) gives the header "V E 3 2" and the edges 1 2 and 2 3.
std::string chain(int vertices) {
  std::string text = "chain\n\nV E " + std::to_string(vertices) + " " +
                     std::to_string(vertices - 1) + "\ns 1 .\nt " + std::to_string(vertices) +
                     " .\n";
  for (int v = 1; v < vertices; ++v) {
    text += "e " + std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
  }
  return text;
}

// It starts with a line end of its own: after a prompt that only ends the prompt's line, while
// with a file argument and no trace it shows as an empty first line. Expected texts are therefore
// joined to it without adding another "\n".
const std::string TwelveResult = "\nAfter 7 augmentations, the Max Flow result is: 23\n";

// In the dialogue a missing file is part of the conversation: the message goes to standard output,
// the prompt comes again, and the exit status is still 0 once a later name opens.
TEST_F(ProgramTest, MissingThenFoundFile) {
  const Outcome r = run("nosuch.txt\ntwelve.txt\n");
  EXPECT_EQ(r.out, "File name? > File nosuch.txt does not exist!\nFile name? > " + TwelveResult);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The 25 letters split into a to s, 19 of them, and the remaining six, "tuvwxy". The copy under
// that second name is what shows that the rest was taken as a name and not dropped.
TEST_F(ProgramTest, LongNameIsCutAfter19CharactersAndRestIsNextName) {
  fs::copy_file(dir_ / "twelve.txt", dir_ / "tuvwxy");
  const Outcome r = run("abcdefghijklmnopqrstuvwxy\n");
  EXPECT_EQ(r.out,
            "File name? > File abcdefghijklmnopqrs does not exist!\nFile name? > " + TwelveResult);
  EXPECT_EQ(r.status, 0);
}

// Every kind of white space separates names: space, tab, line end,
// vertical tab, form feed and carriage return.
TEST_F(ProgramTest, SeveralNamesOnOneLine) {
  // The word "ignored" is never asked about: reading names stops with the first file that opens,
  // so no third "does not exist" may appear.
  const Outcome r = run("  one\v\ftwo\r\n\ttwelve.txt ignored\n");
  EXPECT_EQ(r.out,
            "File name? > File one does not exist!\nFile name? > File two does not exist!\n"
            "File name? > " +
                TwelveResult);
}

// On Linux a directory can be opened for reading and only the reads fail, so a successful open is
// not enough to accept a name. As a file argument the same directory gets an error on standard
// error instead; see the "Directory" row in commandCases().
TEST_F(ProgramTest, DirectoryCountsAsMissing) {
  fs::create_directory(dir_ / "adir");
  const Outcome r = run("adir\ntwelve.txt\n");
  EXPECT_EQ(r.out, "File name? > File adir does not exist!\nFile name? > " + TwelveResult);
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, EndOfInputStopsPrompting) {
  for (const std::string input : {"", "   \n\n", "nosuch.txt\n"}) {
    SCOPED_TRACE("input \"" + input + "\"");
    const Outcome r = run(input);
    // This looks for the letter n, not a line end, and only "nosuch.txt" holds one. The other two
    // inputs have no name at all, so one prompt is all they get.
    const std::string expected =
        input.find('n') == std::string::npos
            ? "File name? > "
            : "File name? > File nosuch.txt does not exist!\nFile name? > ";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "maxflow: standard input ended before a network file could be opened\n");
    EXPECT_EQ(r.status, 1);
  }
}

TEST_F(ProgramTest, MalformedFileIsRefused) {
  write("bad.txt", "t\n\nV E 3 1\ns 1 .\nt 3 .\ne 1 2 x\n");
  const Outcome r = run("bad.txt\n");
  EXPECT_EQ(r.out, "File name? > ");
  EXPECT_EQ(r.err, "bad.txt:6: expected the capacity of edge record 1, found \"x\"\n");
  EXPECT_EQ(r.status, 1);
}

TEST_F(ProgramTest, TraceOfTinyNetworkMatchesGolden) {
  // The run goes through the dialogue, so the golden file has to hold the prompt as well as the
  // trace.
  fs::copy_file(fs::path(MAXFLOW_SOURCE_DIR) / "examples" / "tiny-network.txt", dir_ / "tiny.txt");
  const Outcome r = run("tiny.txt\n");
  EXPECT_EQ(r.out,
            readFile(fs::path(MAXFLOW_SOURCE_DIR) / "tests" / "golden" / "tiny-network.out"));
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, TwelveVerticesAreNotTraced) {
  const Outcome r = run("twelve.txt\n");
  EXPECT_EQ(r.out, "File name? > \nAfter 7 augmentations, the Max Flow result is: 23\n");
}

// The two chains sit on either side of the limit for tracing by default: ten vertices still print
// the val rows and the path, eleven print the result alone.
TEST_F(ProgramTest, TenVerticesAreTracedElevenAreNot) {
  write("ten.txt", chain(10));
  write("eleven.txt", chain(11));
  const Outcome ten = run("ten.txt\n");
  // rfind with position 0 can match only at the start, so comparing it with 0 is a test for a
  // prefix. The other tests here use the same form.
  EXPECT_EQ(ten.out.rfind("File name? > val    = 2147483647     0", 0), 0U) << ten.out;
  EXPECT_NE(ten.out.find("Path (starting at sink) = 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, \n"),
            std::string::npos);
  const Outcome eleven = run("eleven.txt\n");
  EXPECT_EQ(eleven.out, "File name? > \nAfter 1 augmentations, the Max Flow result is: 1\n");
}

// A refusal is one line on standard error that names the file; a result is
// the result line at the end of standard output.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line ends and still returns a last line that lacks one; an empty text gives
  // no lines at all.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// A result with only warnings on standard error, or a refusal: one line
// naming the file, then only notes.
void expectResultOrRefusal(const Outcome& r, const std::string& name) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller's loop
  // goes on with its next input. That is why callers set a SCOPED_TRACE: it names the input that
  // failed.
  ASSERT_TRUE(r.err.empty() || r.err.back() == '\n') << r.err;
  const std::vector<std::string> lines = linesOf(r.err);
  if (r.status == 0) {
    EXPECT_NE(r.out.find("\nAfter "), std::string::npos) << r.out;
    for (const std::string& line : lines) {
      // Warnings carry the program's name before the file's, while the lines of a refusal below
      // begin with the file's name directly.
      EXPECT_EQ(line.rfind("maxflow: " + name + ":", 0), 0U) << line;
      EXPECT_NE(line.find(": warning: "), std::string::npos) << line;
    }
  } else {
    EXPECT_EQ(r.status, 1);
    // A refused file must leave nothing but the prompt on standard output, so no part of a trace
    // or result may be written before the whole file is accepted.
    EXPECT_EQ(r.out, "File name? > ");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind(name + ":", 0), 0U) << r.err;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind(name + ":", 0), 0U) << lines[i];
      EXPECT_NE(lines[i].find(": note: "), std::string::npos) << lines[i];
    }
  }
}

TEST_F(ProgramTest, TruncatedFilesEndInResultOrRefusal) {
  const std::string sample =
      readFile(fs::path(MAXFLOW_SOURCE_DIR) / "examples" / "sample-network.txt");
  // Both ends are included: length 0 is an empty file and the last round is the complete sample.
  // Some cuts still leave a readable network, for example one that loses only the final line end,
  // so either outcome is allowed.
  for (std::size_t length = 0; length <= sample.size(); ++length) {
    SCOPED_TRACE("first " + std::to_string(length) + " bytes");
    write("cut.txt", sample.substr(0, length));
    expectResultOrRefusal(run("cut.txt\n"), "cut.txt");
  }
}

TEST_F(ProgramTest, MutatedFilesEndInResultOrRefusal) {
  const std::string twelve = readFile(dir_ / "twelve.txt");
  // The standard fixes the numbers that mt19937 gives for a seed, and plain % keeps them the same
  // with every library, which a distribution would not. A failing round can so be repeated from
  // its number alone.
  std::mt19937 random(20261216);
  // The s suffix keeps the whole literal, 22 characters. Without it the string would end at the \0
  // and lose both that byte and the \xff after it.
  const std::string replacements = "0123456789 \n\r-+xX;e\t\0\xff"s;
  for (int round = 0; round < 150; ++round) {
    std::string mutated = twelve;
    for (int change = 0; change < 3; ++change) {
      // Since C++17 the right side of an assignment is evaluated first, so the replacement is
      // drawn before the position. Two changes may hit the same place, or put back the byte that
      // was there, so a round alters at most three bytes.
      mutated[random() % mutated.size()] = replacements[random() % replacements.size()];
    }
    SCOPED_TRACE("round " + std::to_string(round));
    write("mutated.txt", mutated);
    expectResultOrRefusal(run("mutated.txt\n"), "mutated.txt");
  }
}

// A gigabyte of zero bytes is one endless label: it is refused at its
// 4097th byte, without reading the rest.
TEST_F(ProgramTest, GigabyteFileIsRefusedInBoundedMemory) {
  { std::ofstream(dir_ / "huge.txt"); }
  // resize_file needs an existing file, hence the empty one made first. Growing it leaves a hole
  // that reads as zero bytes, so on usual Linux file systems the gigabyte takes almost no disk
  // space.
  fs::resize_file(dir_ / "huge.txt", std::uintmax_t{1} << 30);
  const Outcome r = run("huge.txt\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "huge.txt:1: expected the first label of the header, found a label of more than 4096 "
            "characters\n" +
                longLineNote("huge.txt", 1) + "\n");
  // RUSAGE_CHILDREN reports the largest peak among all children this process has waited for, not
  // just the last one, so an earlier large child would count too. Linux gives it in KiB: the bound
  // is 64 MiB, a sixteenth of the file.
  rusage usage{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak resident KiB of a child";
}

// One run of the program and all that it must leave behind. The rows in commandCases() fill the
// fields by position, so a new field belongs at the end with a default, as output has.
struct CommandCase {
  const char* name;
  std::string arguments;  // shell words after the program
  std::string input;      // standard input
  std::string out;
  std::string err;
  int status;
  // Rows that leave this out have their output captured; the others name /dev/full, where Linux
  // fails every write for lack of space.
  std::string output = "stdout.txt";  // where standard output goes
};

// GoogleTest finds this overload by the argument's type and uses it to print a parameter. Without
// it the struct would be shown as raw bytes, which say nothing and can differ from run to run.
void PrintTo(const CommandCase& tested, std::ostream* out) { *out << tested.name; }

const std::string TryHelp = "Try 'maxflow --help' for more information.\n";
const std::string Full = "maxflow: cannot write the output: No space left on device\n";
const std::string SampleResult = "\nAfter 3 augmentations, the Max Flow result is: 5\n";
// The networks built on this line go straight on to their header, without the empty second line
// that the others have, and the rows for them expect that header to be read all the same.
const std::string LongFirstLine = std::string(150, 'x') + "\n";
// Few enough edges for the search over lists of neighbours; its widest
// paths are 1-2-10 (3), 1-3-10 (3) and 1-2-3-10 (1).
const std::string SparseNetwork =
    "sparse\n\nV E 10 5\ns 1 .\nt 10 .\ne 1 2 4\ne 1 3 3\ne 2 10 3\ne 3 10 5\ne 2 3 2\n";
// The paths add up to 3 + 3 + 1 = 7, which is also all that can leave the source, 4 + 3. Edge 1 2
// ends with 3 + 1 = 4, edge 3 10 with 3 + 1 = 4 of its 5, and edge 2 3 with 1 of its 2.
const std::string SparseResult = "\nAfter 3 augmentations, the Max Flow result is: 7\n";

// The refusal of a build that the program does not have, which names those
// it has.
std::string unknownBuildError() {
  std::string known;
  for (const Build& build : builds()) {
    // The separator goes before each name but the first, so two builds a and b give "a, b". Taking
    // the names from builds() keeps the expected text right when a build is added.
    known += known.empty() ? "" : ", ";
    known += build.name;
  }
  return "maxflow: --build: no build is named 'nosuch' (" + known + ")\n" + TryHelp;
}

// Status 2 means that the command line itself was refused, 1 that a file or the output failed, 0
// success. A picture that can't be written comes after the result, so those rows expect the full
// result together with status 1. In the sample, vertex 2 receives 3 and passes on 1 + 2, vertex 3
// receives 2 + 1 and passes on 3, and the cut's 3 + 2 equals the flow of 5.
std::vector<CommandCase> commandCases() {
  return {
      {"FileArgument", "twelve.txt", "", TwelveResult, "", 0},
      {"FileArgumentOfAnyLength", "a-network-file-with-a-long-name.txt", "", TwelveResult, "", 0},
      {"FileArgumentAsksForNoName", "twelve.txt", "nosuch.txt\n", TwelveResult, "", 0},
      {"MissingFile", "nosuch.txt", "", "", "maxflow: nosuch.txt: No such file or directory\n", 1},
      {"Directory", "adir", "", "", "maxflow: adir: Is a directory\n", 1},
      {"RefusedFile", "bad.txt", "", "",
       "bad.txt:6: expected the capacity of edge record 1, found \"x\"\n", 1},
      {"UnknownOption", "--bogus twelve.txt", "", "",
       "maxflow: unrecognized option '--bogus'\n" + TryHelp, 2},
      {"MissingOptionArgument", "twelve.txt --dot", "", "",
       "maxflow: option '--dot' requires an argument\n" + TryHelp, 2},
      {"SecondFile", "twelve.txt sample.txt", "", "",
       "maxflow: extra operand 'sample.txt'\n" + TryHelp, 2},
      {"NoTraceOnFourVertices", "--no-trace sample.txt", "", SampleResult, "", 0},
      {"OptionsWithDialogue", "--no-trace", "sample.txt\n", "File name? > " + SampleResult, "", 0},
      {"CutAndFlowsOfSample", "--no-trace --flows --cut sample.txt", "",
       SampleResult +
           "\nSource side of a minimum cut: 1\nCut edges (tail head capacity):\n1 2 3\n1 3 2\n"
           "Cut capacity: 5\n\nEdge flows (tail head capacity flow):\n1 2 3 3\n1 3 2 2\n"
           "2 3 1 1\n2 4 2 2\n3 4 3 3\n",
       "", 0},
      {"FlowsOfSparseNetwork", "--no-trace --flows sparse.txt", "",
       SparseResult + "\nEdge flows (tail head capacity flow):\n1 2 4 4\n1 3 3 3\n2 3 2 1\n"
                      "2 10 3 3\n3 10 5 4\n",
       "", 0},
      {"PictureInMissingFolder", "--no-trace --dot=nodir/pic.dot sample.txt", "", SampleResult,
       "maxflow: nodir/pic.dot: No such file or directory\n", 1},
      {"PictureOverDirectory", "--no-trace --dot=adir sample.txt", "", SampleResult,
       "maxflow: adir: Is a directory\n", 1},
      {"DialogueToFullDevice", "", "twelve.txt\n", "", Full, 1, "/dev/full"},
      {"TraceToFullDevice", "tiny.txt", "", "", Full, 1, "/dev/full"},
      {"CutToFullDevice", "--cut twelve.txt", "", "", Full, 1, "/dev/full"},
      {"EndlessFile", "", "/dev/zero\n", "File name? > ",
       "/dev/zero:1: expected the first label of the header, found a label of more than 4096 "
       "characters\n" +
           longLineNote("/dev/zero", 1) + "\n",
       1},
      {"RefusalAfterLongFirstLine", "long-refused.txt", "", "",
       "long-refused.txt:5: expected the capacity of edge record 1, found \"x\"\n" +
           longLineNote("long-refused.txt", 1) + "\n",
       1},
      {"UnknownBuild", "--build=nosuch twelve.txt", "", "", unknownBuildError(), 2},
      {"PortableBuild", "--build=portable --no-trace sample.txt", "", SampleResult, "", 0},
      {"BuildAloneKeepsTheDialogue", "--build=portable", "twelve.txt\n",
       "File name? > " + TwelveResult, "", 0},
      {"AcceptedAfterLongFirstLine", "--no-trace long-accepted.txt", "",
       "\nAfter 1 augmentations, the Max Flow result is: 7\n", "", 0},
  };
}

// Shared by the table's tests and by the TEST_F tests below, which want the same files. Only a
// TEST_P may call GetParam(); in a TEST_F there is no parameter to get.
class CommandTest : public ProgramTest, public testing::WithParamInterface<CommandCase> {
 protected:
  void SetUp() override {
    // The base comes first, since the copies below need dir_ and its twelve.txt.
    ProgramTest::SetUp();
    // A skip inside the base's SetUp returns only from that function, so without this check the
    // rest would run on a fixture that was not prepared.
    if (IsSkipped()) {
      return;
    }
    fs::copy_file(dir_ / "twelve.txt", dir_ / "a-network-file-with-a-long-name.txt");
    fs::copy_file(fs::path(MAXFLOW_SOURCE_DIR) / "examples" / "sample-network.txt",
                  dir_ / "sample.txt");
    fs::copy_file(fs::path(MAXFLOW_SOURCE_DIR) / "examples" / "tiny-network.txt",
                  dir_ / "tiny.txt");
    fs::create_directory(dir_ / "adir");
    write("bad.txt", "t\n\nV E 3 1\ns 1 .\nt 3 .\ne 1 2 x\n");
    write("sparse.txt", SparseNetwork);
    write("long-refused.txt", LongFirstLine + "V E 3 1\ns 1 .\nt 3 .\ne 1 3 x\n");
    write("long-accepted.txt", LongFirstLine + "lab lab 3 1\ns 1 .\nt 3 .\ne 1 3 7\n");
  }
};

TEST_P(CommandTest, WritesAndExits) {
  const CommandCase& c = GetParam();
  const Outcome r = run(c.input, c.arguments, c.output);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
  // A picture that failed leaves no file behind, not even a temporary one.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    // This is checked after every row, not just those with a picture, and looks only at the top
    // level of the folder, where the pictures' targets are.
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// The tests through the program run once for each name that CTest is given
// (tests/CMakeLists.txt), which must be every build the program has.
TEST(Builds, CTestRunsTheProgramOnEachBuild) {
  std::string names;
  for (const Build& build : builds()) {
    names += names.empty() ? "" : ",";
    names += build.name;
  }
  // The texts are compared whole, so the list given to CTest must have the same order as builds()
  // and a comma without a space between names.
  EXPECT_EQ(names, MAXFLOW_TEST_BUILDS);
}

TEST_F(CommandTest, HelpNamesEveryOption) {
  const Outcome r = run("", "--help");
  EXPECT_EQ(r.out.rfind("Usage: maxflow [OPTION]... [FILE]\n", 0), 0U) << r.out;
  // The arguments are part of the searched text, so renaming a placeholder such as PICTURE in the
  // help needs a change here too.
  for (const char* option : {"--cut",
                             "--flows",
                             "--paths",
                             "--dot=PICTURE",
                             "--svg=FILE",
                             "--png=FILE",
                             "--steps=PAGE",
                             "--json",
                             "--strict",
                             "--trace",
                             "--no-trace",
                             "--help",
                             "--version",
                             "--format=FORMAT",
                             "--solution=FILE",
                             "--check=FLOWS",
                             "--algorithm=NAME",
                             "--compare[=LIST]",
                             "--generate=KIND,VERTICES,SEED[,DIFFICULTY]",
                             "--check-score=SCORE"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    // Keeps the help within a terminal of 80 columns; size() counts bytes, which equals columns
    // for plain ASCII text.
    EXPECT_LE(line.size(), 80U) << line;
  }
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(CommandTest, VersionIsTheProjects) {
  const Outcome r = run("", "--version");
  // MAXFLOW_VERSION must be a string literal, as it is joined to its neighbours when compiled.
  EXPECT_EQ(r.out, "maxflow " MAXFLOW_VERSION "\n");
  EXPECT_EQ(r.status, 0);
}

// Twelve vertices are over the limit for tracing by default, so the val rows can come only from
// the option. The result line must still end the output after the trace.
TEST_F(CommandTest, TraceOptionTracesTwelveVertices) {
  const Outcome r = run("", "--trace twelve.txt");
  EXPECT_EQ(r.out.rfind("val    = 2147483647     0     0 ", 0), 0U) << r.out.substr(0, 200);
  EXPECT_NE(r.out.find("Flow augmented by 6\nPath (starting at sink) = 12, 10, 6, 2, 1, \n"),
            std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.size() - TwelveResult.size()), TwelveResult);
  EXPECT_EQ(r.status, 0);
}

// Lines of `text` from the one after `title` to the first empty one or one
// starting with `stop`.
std::vector<std::string> linesAfter(const std::string& text, const std::string& title,
                                    const std::string& stop = "\n") {
  // The title must occur in the text, since the position found is used as it is. With the default
  // stop only an empty line ends the list, because getline has removed every "\n". The cut edges
  // need a stop of their own: "Cut capacity" follows them without an empty line.
  std::istringstream in(text.substr(text.find(title) + title.size()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line) && !line.empty() && line.rfind(stop, 0) != 0;) {
    lines.push_back(line);
  }
  return lines;
}

std::size_t countLines(const std::string& text, const std::string& start,
                       const std::string& end = "") {
  std::istringstream in(text);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) {
    // The check of the size comes before the subtraction, which would wrap around for a line
    // shorter than end. With the default empty end, the start alone decides.
    count += line.rfind(start, 0) == 0 && line.size() >= end.size() &&
                     line.compare(line.size() - end.size(), end.size(), end) == 0
                 ? 1
                 : 0;
  }
  return count;
}

// Graphviz draws one node per vertex and one edge per listed pair, the cut
// edges in red.
// Rendered by Graphviz, the picture has every vertex and the legend, every
// edge styled by its flow (bold saturated, dashed unused, solid between)
// with the cut edges red, and the source to the left of the sink.
TEST_F(CommandTest, PictureRendersWithDot) {
  SKIP_WITHOUT_GRAPHVIZ();
  const Outcome r = run("", "--cut --flows --dot=pic.dot twelve.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto cutEdges = linesAfter(r.out, "Cut edges (tail head capacity):\n", "Cut capacity");
  const auto flows = linesAfter(r.out, "Edge flows (tail head capacity flow):\n");
  // The && stops at the first command that fails, so the status covers both renderings. The quotes
  // keep a folder name with spaces in one piece.
  const std::string command = "cd '" + dir_.string() +
                              "' && dot -Tplain pic.dot > plain.txt && dot -Tsvg pic.dot > pic.svg";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string plain = readFile(dir_ / "plain.txt");
  // Twelve vertices and the legend, which is a node of its own in the picture.
  EXPECT_EQ(countLines(plain, "node "), 13U);  // the vertices and the legend
  EXPECT_NE(plain.find("node legend "), std::string::npos);
  EXPECT_NE(plain.find("bold: saturated, flow = capacity"), std::string::npos);
  ASSERT_EQ(flows.size(), 21U);
  EXPECT_EQ(countLines(plain, "edge "), flows.size());
  EXPECT_FALSE(cutEdges.empty());
  // In Graphviz's plain format an edge line ends with its style and then its colour, so a red edge
  // is one whose line ends in " red".
  EXPECT_EQ(countLines(plain, "edge ", " red"), cutEdges.size());
  std::map<std::string, std::string> styleOfEdge;
  std::map<std::string, double> xOfNode;
  std::istringstream lines(plain);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w[0] == "edge") {
      // The style is counted from the end because the number of curve points before it varies from
      // edge to edge. The key is tail and head with one space between, such as "1 2", and is built
      // the same way from the flow list below.
      styleOfEdge[w[1].append(" ").append(w[2])] = w[w.size() - 2];
    } else if (w[0] == "node") {
      xOfNode[w[1]] = std::stod(w[2]);
    }
  }
  for (const std::string& flow : flows) {
    std::istringstream words(flow);
    std::string pair;
    std::string head;
    int capacityOfEdge = 0;
    int flowOnEdge = 0;
    words >> pair >> head >> capacityOfEdge >> flowOnEdge;
    pair += " ";
    pair += head;
    // Saturation is tested first, so an edge with capacity 0 and flow 0 would count as bold, not
    // dashed.
    const std::string expected = flowOnEdge == capacityOfEdge ? "bold"
                                 : flowOnEdge == 0            ? "dashed"
                                                              : "solid";
    // An edge absent from the picture gives an empty style here, which matches none of the three
    // and fails the test.
    EXPECT_EQ(styleOfEdge[pair], expected) << flow;
  }
  EXPECT_LT(xOfNode["1"], xOfNode["12"]);
  for (const auto& [node, x] : xOfNode) {
    // The legend belongs to no path, so its place is left free; every other vertex must lie to the
    // right of the source.
    if (node != "1" && node != "legend") {
      EXPECT_LT(xOfNode["1"], x) << node;
    }
  }
  EXPECT_NE(readFile(dir_ / "pic.svg").find("<svg"), std::string::npos);
}

TEST_F(CommandTest, PictureOfSparseNetworkShowsItsFlows) {
  // Ten vertices would be traced by default, and the comparison below wants the result alone. The
  // picture is read as text, so this test runs without Graphviz.
  const Outcome r = run("", "--no-trace --dot=pic.dot sparse.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, SparseResult);
  const std::string picture = readFile(dir_ / "pic.dot");
  // Labels give flow before capacity. Edge 2 3 carries 1 of 2, neither unused nor full, so it is
  // the one to show the solid style.
  for (const char* edge : {"  1 -> 2 [label=\"4/4\"", "  2 -> 3 [label=\"1/2\", style=solid]",
                           "  3 -> 10 [label=\"4/5\"", "  2 -> 10 [label=\"3/3\""}) {
    EXPECT_NE(picture.find(edge), std::string::npos) << edge << " in\n" << picture;
  }
}

// The table is turned into tests only here. GoogleTest needs the names that CaseName() supplies to
// be unique within the suite, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Cases, CommandTest, testing::ValuesIn(commandCases()), CaseName());

}  // namespace
