#include "report/reports.hpp"

#include "network/network.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A report line by line: the largest one lists every pair of a dense
// network, some 400,000 lines, so numbers are appended without a stream.
class ReportText {
 public:
  ReportText& operator<<(std::string_view text) {
    text_ += text;
    return *this;
  }
  ReportText& operator<<(std::int64_t number) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    text_.append(digits, written.ptr);
    return *this;
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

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

std::string minimumCutReport(const std::int32_t* intree) {
  ReportText out;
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
  return out.take();
}

std::string edgeFlowReport() {
  ReportText out;
  out << "\nEdge flows (tail head capacity flow):\n";
  forEachEdge([&](std::int32_t a, std::int32_t b) {
    out << a << " " << b << " " << capacity[a][b] << " " << flow[a][b] << "\n";
  });
  return out.take();
}

std::string flowPicture(const std::int32_t* intree, std::int64_t totalFlow) {
  ReportText out;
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
  return out.take();
}

namespace {

bool writeAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    if (wrote <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

}  // namespace

std::string replaceFile(const std::string& path, const std::string& text) {
  std::vector<char> temporary(path.begin(), path.end());
  const std::string_view suffix = ".tmp-XXXXXX";
  temporary.insert(temporary.end(), suffix.begin(), suffix.end());
  temporary.push_back('\0');
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return std::strerror(errno);
  }
  // The temporary file is private; the picture gets the permissions of any
  // file the user makes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool written = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, text);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.data(), path.c_str()) == 0) {
    return "";
  }
  error = written ? errno : error;
  ::unlink(temporary.data());
  return std::strerror(error);
}
