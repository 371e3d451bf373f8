// Graphviz called as a program: the DOT text in a file in memory as its
// standard input, and why it gave no picture when it gave none.
#include "render/graphviz.hpp"

#include "render/child_process.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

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

// Why a run of dot gave no picture, or "" when it gave one.
std::string failureOf(const ChildRun& run) {
  switch (run.end) {
    case ChildRun::End::NotFound:
    case ChildRun::End::NotStarted:
      return std::string("Graphviz's dot could not be started: ") + std::strerror(run.error);
    case ChildRun::End::Lost:
      return std::string("Graphviz's dot could not be waited for: ") + std::strerror(run.error);
    case ChildRun::End::TimedOut:
      return "Graphviz's dot ran out of time";
    case ChildRun::End::Killed:
      return "Graphviz's dot was killed by signal " + std::to_string(run.signal) + " (" +
             ::strsignal(run.signal) + ")";
    case ChildRun::End::Exited:
      break;
  }
  if (run.exitCode != 0) {
    const std::string line = firstErrorLine(run);
    return "Graphviz's dot failed (exit " + std::to_string(run.exitCode) + ")" +
           (line.empty() ? "" : ": " + line);
  }
  return run.output.empty() ? "Graphviz's dot wrote nothing" : "";
}

}  // namespace

const char* layoutEngineFor(std::int32_t vertices, std::int64_t edges) {
  return vertices <= DotVertexLimit && edges <= DotEdgeLimit ? "dot" : "sfdp";
}

Rendering renderWithGraphviz(const char* engine, const char* format,
                             const std::function<void(TextOut&)>& writeDot, int seconds) {
  Rendering rendering;
  const int input = dotInMemory(writeDot);
  if (input < 0) {
    rendering.failure = std::strerror(errno);
    return rendering;
  }
  ChildRun run =
      runProgram({"dot", std::string("-K") + engine, std::string("-T") + format}, input, seconds);
  ::close(input);
  rendering.programFound = run.end != ChildRun::End::NotFound;
  rendering.failure = failureOf(run);
  if (rendering.failure.empty()) {
    // What dot warns of on a picture it made is for the user, as it would
    // be from dot itself.
    if (!run.errorOutput.empty()) {
      standardError << run.errorOutput;
      standardError.flush();
    }
    rendering.bytes = std::move(run.output);
  }
  return rendering;
}
