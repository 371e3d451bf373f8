// The cut, the flows and the picture, and writing a file in its place.
#include "report/reports.hpp"

#include "console/console.hpp"
#include "network/network.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool onSourceSide(const std::int32_t* intree, std::int32_t v) { return intree[v] != 0; }

// Calls edge(a, b) for every pair a != b with capacity[a][b] > 0, by a
// then b.
template <typename Edge>
void forEachEdge(Edge edge) {
  for (std::int32_t a = 1; a <= vertexCount; ++a) {
    for (std::int32_t b = 1; b <= vertexCount; ++b) {
      if (a != b && capacity[a][b] > 0) {
        edge(a, b);
      }
    }
  }
}

bool isCutEdge(const std::int32_t* intree, std::int32_t a, std::int32_t b) {
  return onSourceSide(intree, a) && !onSourceSide(intree, b);
}

}  // namespace

void writeMinimumCut(TextOut& out, const std::int32_t* intree) {
  out << "\nSource side of a minimum cut:";
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    if (onSourceSide(intree, v)) {
      out << " " << v;
    }
  }
  out << "\nCut edges (tail head capacity):\n";
  std::int64_t total = 0;
  forEachEdge([&](std::int32_t a, std::int32_t b) {
    if (isCutEdge(intree, a, b)) {
      out << a << " " << b << " " << capacity[a][b] << "\n";
      total += capacity[a][b];
    }
  });
  out << "Cut capacity: " << total << "\n";
}

void writeEdgeFlows(TextOut& out, const FlowTable& flow) {
  out << "\nEdge flows (tail head capacity flow):\n";
  forEachEdge([&](std::int32_t a, std::int32_t b) {
    out << a << " " << b << " " << capacity[a][b] << " " << flow[a][b] << "\n";
  });
}

void writeFlowPicture(TextOut& out, const std::int32_t* intree, const FlowTable& flow,
                      std::int64_t totalFlow) {
  out << "digraph maxflow {\n  label=\"maximum flow " << totalFlow << "\";\n"
      << "  rankdir=LR;\n  node [shape=circle];\n";
  for (std::int32_t v = 1; v <= vertexCount; ++v) {
    out << "  " << v << " [";
    if (v == source || v == sink) {
      out << "label=\"" << v << (v == source ? "\\nsource" : "") << (v == sink ? "\\nsink" : "")
          << "\", shape=doublecircle, ";
    }
    out << (onSourceSide(intree, v) ? "style=filled, fillcolor=lightblue" : "style=solid")
        << "];\n";
  }
  forEachEdge([&](std::int32_t a, std::int32_t b) {
    out << "  " << a << " -> " << b << " [label=\"" << flow[a][b] << "/" << capacity[a][b] << "\"";
    if (isCutEdge(intree, a, b)) {
      out << ", color=red, fontcolor=red, penwidth=2.5, style=bold";
    }
    out << "];\n";
  });
  out << "}\n";
}

std::string replaceFile(const std::string& path, const std::function<void(TextOut&)>& write) {
  std::string temporary = path + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return std::strerror(errno);
  }
  TextOut out(fd);
  write(out);
  int error = out.flush() ? 0 : out.error();
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  // The temporary file is private; the picture gets the permissions of any
  // file the user makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (error == 0 && (::chmod(temporary.c_str(), 0666 & ~mask) != 0 ||
                     ::rename(temporary.c_str(), path.c_str()) != 0)) {
    error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return std::strerror(error);
  }
  return "";
}
