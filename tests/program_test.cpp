// The real program, driven through its standard input as a user would.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

struct Outcome {
  std::string out;
  std::string err;
  int status;
};

std::string chain(int vertices) {
  std::string text = "chain\n\nV E " + std::to_string(vertices) + " " +
                     std::to_string(vertices - 1) + "\ns 1 .\nt " + std::to_string(vertices) +
                     " .\n";
  for (int v = 1; v < vertices; ++v) {
    text += "e " + std::to_string(v) + " " + std::to_string(v + 1) + " 1\n";
  }
  return text;
}

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "maxflow-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Untraced, so a dialogue ends in just the result line.
    fs::copy_file(fs::path(MAXFLOW_SOURCE_DIR) / "examples" / "twelve-vertices.txt",
                  dir_ / "twelve.txt");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& text) { writeFile(dir_ / name, text); }

  // Runs the program in the test's directory with `input` as standard input.
  Outcome run(const std::string& input) {
    write("stdin.txt", input);
    const std::string command =
        "cd '" + dir_.string() + "' && '" MAXFLOW_BINARY "' < stdin.txt > stdout.txt 2> stderr.txt";
    const int status = std::system(command.c_str());
    return {readFile(dir_ / "stdout.txt"), readFile(dir_ / "stderr.txt"),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  fs::path dir_;
};

const std::string TwelveResult = "\nAfter 7 augmentations, the Max Flow result is: 23\n";

TEST_F(ProgramTest, MissingThenFoundFile) {
  const Outcome r = run("nosuch.txt\ntwelve.txt\n");
  EXPECT_EQ(r.out, "File name? > File nosuch.txt does not exist!\nFile name? > " + TwelveResult);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, LongNameIsCutAfter19CharactersAndRestIsNextName) {
  fs::copy_file(dir_ / "twelve.txt", dir_ / "tuvwxy");
  const Outcome r = run("abcdefghijklmnopqrstuvwxy\n");
  EXPECT_EQ(r.out,
            "File name? > File abcdefghijklmnopqrs does not exist!\nFile name? > " + TwelveResult);
  EXPECT_EQ(r.status, 0);
}

TEST_F(ProgramTest, SeveralNamesOnOneLine) {
  const Outcome r = run("  one two\ttwelve.txt ignored\n");
  EXPECT_EQ(r.out,
            "File name? > File one does not exist!\nFile name? > File two does not exist!\n"
            "File name? > " +
                TwelveResult);
}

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

TEST_F(ProgramTest, TenVerticesAreTracedElevenAreNot) {
  write("ten.txt", chain(10));
  write("eleven.txt", chain(11));
  const Outcome ten = run("ten.txt\n");
  EXPECT_EQ(ten.out.rfind("File name? > val    = 2147483647     0", 0), 0U) << ten.out;
  EXPECT_NE(ten.out.find("Path (starting at sink) = 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, \n"),
            std::string::npos);
  const Outcome eleven = run("eleven.txt\n");
  EXPECT_EQ(eleven.out, "File name? > \nAfter 1 augmentations, the Max Flow result is: 1\n");
}

// A refusal is one line on standard error that names the file; a result is
// the result line at the end of standard output.
void expectResultOrRefusal(const Outcome& r, const std::string& name) {
  if (r.status == 0) {
    EXPECT_NE(r.out.find("\nAfter "), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "File name? > ");
    EXPECT_EQ(r.err.rfind(name + ":", 0), 0U) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

TEST_F(ProgramTest, TruncatedFilesEndInResultOrRefusal) {
  const std::string sample =
      readFile(fs::path(MAXFLOW_SOURCE_DIR) / "examples" / "sample-network.txt");
  for (std::size_t length = 0; length <= sample.size(); ++length) {
    SCOPED_TRACE("first " + std::to_string(length) + " bytes");
    write("cut.txt", sample.substr(0, length));
    expectResultOrRefusal(run("cut.txt\n"), "cut.txt");
  }
}

TEST_F(ProgramTest, MutatedFilesEndInResultOrRefusal) {
  const std::string twelve = readFile(dir_ / "twelve.txt");
  std::mt19937 random(20261216);
  const std::string replacements = "0123456789 \n\r-+xX;e\t\0\xff"s;
  for (int round = 0; round < 150; ++round) {
    std::string mutated = twelve;
    for (int change = 0; change < 3; ++change) {
      mutated[random() % mutated.size()] = replacements[random() % replacements.size()];
    }
    SCOPED_TRACE("round " + std::to_string(round));
    write("mutated.txt", mutated);
    expectResultOrRefusal(run("mutated.txt\n"), "mutated.txt");
  }
}

// A gigabyte of zero bytes is one long label: read in fixed chunks, it is
// refused when the file ends, without holding more than a chunk of it.
TEST_F(ProgramTest, GigabyteFileIsRefusedInBoundedMemory) {
  { std::ofstream(dir_ / "huge.txt"); }
  fs::resize_file(dir_ / "huge.txt", std::uintmax_t{1} << 30);
  const Outcome r = run("huge.txt\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "huge.txt:1: expected the second label of the header, found the end of the file\n");
  rusage usage{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "peak resident KiB of a child";
}

}  // namespace
