// Running the real program in a temporary folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& text);

// What a run left: its standard output and error, and its exit status
// (128 + the signal when a signal ended it).
struct Outcome {
  std::string out;
  std::string err;
  int status;
};

// Runs `command` (the program and its shell words) in `folder` with `input`
// as standard input (a file, or a pipe when `piped`), standard output sent to
// `output` and standard error to stderr.txt, all in that folder. Safe to
// call from several threads at once, each in a folder of its own.
Outcome runIn(const std::filesystem::path& folder, const std::string& command,
              const std::string& input, const std::string& output = "stdout.txt",
              bool piped = false);

// Each test gets a folder of its own, with the twelve-vertex example in it
// as twelve.txt, where the program runs. When MAXFLOW_TEST_BUILD names a
// build of the vector kernels, the program runs on that build (its hidden
// --build option), and the test is skipped where the processor lacks it.
class ProgramTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void write(const std::string& name, const std::string& text) { writeFile(dir_ / name, text); }

  // Runs the program in the test's folder with `input` as standard input
  // (a file, or a pipe when `piped`), the shell words `arguments` and
  // standard output sent to `output`.
  Outcome run(const std::string& input, const std::string& arguments = "",
              const std::string& output = "stdout.txt", bool piped = false);

  // The program as a shell word, with the build's option.
  std::string program() const;

  std::filesystem::path dir_;

 private:
  std::string buildOption_;
};
