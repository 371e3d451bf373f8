// Running another program as a child process, and what became of it.
#pragma once

#include <string>
#include <vector>

struct ChildRun {
  enum class End {
    NotFound,    // no such program on PATH
    NotStarted,  // it could not be started: `error` says why
    Lost,        // its end could not be learned: `error` says why
    Exited,      // it exited with `exitCode`
    Killed,      // a signal, `signal`, ended it
    TimedOut,    // it ran past its time and was killed
  };
  End end = End::NotStarted;
  int error = 0;
  int exitCode = 0;
  int signal = 0;
  std::string output;       // its standard output
  std::string errorOutput;  // the start of its standard error
};

// Runs the program argv[0], found on PATH (posix_spawnp, no shell), with
// the arguments `argv` and the descriptor `input` as its standard input,
// and takes its standard output and error until it ends, or until
// `seconds` have passed (if positive), when it is killed.
ChildRun runProgram(const std::vector<std::string>& argv, int input, int seconds = 0);

// The first line of the child's error output, or "".
std::string firstErrorLine(const ChildRun& run);
