// Graphviz called as a program: the DOT text in a file in memory as its
// standard input, its output through a pipe.
#include "render/graphviz.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Above these, dot's layout takes more than seconds; sfdp's stays within
// seconds up to 902 vertices (bench/pictures.sh measures both).
constexpr std::int32_t DotVertexLimit = 60;
constexpr std::int64_t DotEdgeLimit = 150;

// The DOT text in a file in memory, at its start; -1 with errno on failure.
int dotInMemory(const std::function<void(TextOut&)>& writeDot) {
  const int fd = ::memfd_create("maxflow-picture", MFD_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  TextOut out(fd);
  writeDot(out);
  if (!out.flush() || ::lseek(fd, 0, SEEK_SET) != 0) {
    const int error = out.error() != 0 ? out.error() : errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

std::string readAll(int fd) {
  std::string bytes;
  char piece[65536];
  for (;;) {
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got > 0) {
      bytes.append(piece, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

}  // namespace

const char* layoutEngineFor(std::int32_t vertices, std::int64_t edges) {
  return vertices <= DotVertexLimit && edges <= DotEdgeLimit ? "dot" : "sfdp";
}

Rendering renderWithGraphviz(const char* engine, const char* format,
                             const std::function<void(TextOut&)>& writeDot) {
  Rendering rendering;
  const int input = dotInMemory(writeDot);
  if (input < 0) {
    rendering.failure = std::strerror(errno);
    return rendering;
  }
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) {
    rendering.failure = std::strerror(errno);
    ::close(input);
    return rendering;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::string engineFlag = std::string("-K") + engine;
  std::string formatFlag = std::string("-T") + format;
  char program[] = "dot";
  char* argv[] = {program, engineFlag.data(), formatFlag.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(input);
  ::close(output[1]);
  if (spawned != 0) {
    ::close(output[0]);
    rendering.programFound = spawned != ENOENT;
    rendering.failure = std::strerror(spawned);
    return rendering;
  }
  rendering.bytes = readAll(output[0]);
  ::close(output[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    rendering.failure = "Graphviz's dot failed";
    if (WIFEXITED(status)) {
      rendering.failure += " with status " + std::to_string(WEXITSTATUS(status));
    }
  }
  return rendering;
}
