// Running the real program in a temporary folder of its own.
#include "tests/support/program_run.hpp"

#include "processor/builds.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Gives each test a private folder, runs the program there through the shell and gathers what the
// run left. The input goes into stdin.txt, the shell connects the three streams, and the files
// they leave are read back into an Outcome. SetUp must have filled dir_ and buildOption_ before
// run builds its command line from them.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void ProgramTest::SetUp() {
  if (const char* name = std::getenv("MAXFLOW_TEST_BUILD")) {
    const Build* build = buildNamed(name);
    ASSERT_NE(build, nullptr) << "MAXFLOW_TEST_BUILD=" << name;
    if (!build->supported()) {
      GTEST_SKIP() << "this processor lacks " << build->needs;
    }
    buildOption_ = std::string(" --build=") + name;
  }
  std::string pattern = (fs::temp_directory_path() / "maxflow-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the new folder's name.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  // Untraced, so a dialogue ends in just the result line.
  fs::copy_file(fs::path(MAXFLOW_SOURCE_DIR) / "examples" / "twelve-vertices.txt",
                dir_ / "twelve.txt");
}

void ProgramTest::TearDown() {
  // TearDown also runs after SetUp has skipped or failed early, when dir_ is still empty.
  if (!dir_.empty()) {
    fs::remove_all(dir_);
  }
}

std::string ProgramTest::program() const { return "'" MAXFLOW_BINARY "'" + buildOption_; }

Outcome runIn(const fs::path& folder, const std::string& command, const std::string& input,
              const std::string& output, bool piped) {
  writeFile(folder / "stdin.txt", input);
  // Emptied first, so that out reads back as empty when output names another file.
  writeFile(folder / "stdout.txt", "");
  const std::string line = "cd '" + folder.string() + "' && " +
                           (piped ? "cat stdin.txt | " + command : command + " < stdin.txt") +
                           " > " + output + " 2> stderr.txt";
  const int status = std::system(line.c_str());
  // The code is -1 when the shell itself did not exit normally.
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return {readFile(folder / "stdout.txt"), readFile(folder / "stderr.txt"), code};
}

Outcome ProgramTest::run(const std::string& input, const std::string& arguments,
                         const std::string& output, bool piped) {
  return runIn(dir_, program() + " " + arguments, input, output, piped);
}
