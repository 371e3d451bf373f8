// A child process with its standard output and error gathered through
// pipes, and its end told apart: not found, not started, an exit code or a
// signal.
#include "render/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

namespace {

// Keeps this much of the error output: enough for its messages, and no
// more however much it writes.
constexpr std::size_t ErrorOutputLimit = 65536;

// Reads what the two pipes bring until both are closed; false when
// `seconds` (if positive) passed first.
bool gather(int outputPipe, int errorPipe, int seconds, ChildRun& run) {
  pollfd pipes[] = {{outputPipe, POLLIN, 0}, {errorPipe, POLLIN, 0}};
  char piece[65536];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (pipes[0].fd >= 0 || pipes[1].fd >= 0) {
    int wait = -1;
    if (seconds > 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        return false;
      }
      wait = static_cast<int>(left.count());
    }
    if (::poll(pipes, 2, wait) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return true;
    }
    for (int p = 0; p < 2; ++p) {
      if (pipes[p].fd < 0 || pipes[p].revents == 0) {
        continue;
      }
      const ssize_t got = ::read(pipes[p].fd, piece, sizeof piece);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        pipes[p].fd = -1;
        continue;
      }
      const auto size = static_cast<std::size_t>(got);
      if (p == 0) {
        run.output.append(piece, size);
      } else if (run.errorOutput.size() < ErrorOutputLimit) {
        run.errorOutput.append(piece, std::min(size, ErrorOutputLimit - run.errorOutput.size()));
      }
    }
  }
  return true;
}

// Waits for the child and says how it ended.
void waitFor(pid_t child, ChildRun& run) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      run.end = ChildRun::End::Lost;
      run.error = errno;
      return;
    }
  }
  if (WIFSIGNALED(status)) {
    run.end = ChildRun::End::Killed;
    run.signal = WTERMSIG(status);
  } else {
    run.end = ChildRun::End::Exited;
    run.exitCode = WEXITSTATUS(status);
  }
}

// Starts the child with `input` and the write ends of the pipes as its
// standard streams; returns 0 or the error.
int spawn(const std::vector<std::string>& argv, int input, int outputEnd, int errorEnd,
          pid_t& child) {
  posix_spawn_file_actions_t actions;
  if (const int error = posix_spawn_file_actions_init(&actions); error != 0) {
    return error;
  }
  int error = posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  error = error != 0 ? error : posix_spawn_file_actions_adddup2(&actions, outputEnd, STDOUT_FILENO);
  error = error != 0 ? error : posix_spawn_file_actions_adddup2(&actions, errorEnd, STDERR_FILENO);
  if (error == 0) {
    std::vector<std::string> words = argv;
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) {
      pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    error = ::posix_spawnp(&child, pointers[0], &actions, nullptr, pointers.data(), environ);
  }
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

}  // namespace

ChildRun runProgram(const std::vector<std::string>& argv, int input, int seconds) {
  ChildRun run;
  int output[2];
  int errors[2];
  if (::pipe2(output, O_CLOEXEC) != 0) {
    run.error = errno;
    return run;
  }
  if (::pipe2(errors, O_CLOEXEC) != 0) {
    run.error = errno;
    ::close(output[0]);
    ::close(output[1]);
    return run;
  }
  pid_t child = 0;
  const int error = spawn(argv, input, output[1], errors[1], child);
  ::close(output[1]);
  ::close(errors[1]);
  if (error != 0) {
    run.end = error == ENOENT ? ChildRun::End::NotFound : ChildRun::End::NotStarted;
    run.error = error;
  } else if (!gather(output[0], errors[0], seconds, run)) {
    ::kill(child, SIGKILL);
    waitFor(child, run);
    run.end = ChildRun::End::TimedOut;
  } else {
    waitFor(child, run);
  }
  ::close(output[0]);
  ::close(errors[0]);
  return run;
}

std::string firstErrorLine(const ChildRun& run) {
  return run.errorOutput.substr(0, run.errorOutput.find('\n'));
}
