// The straightforward reader: stream extraction into the tables.
#include "testing/stream_reader.hpp"

#include "network/network.hpp"

#include <unistd.h>
#include <ext/stdio_filebuf.h>

#include <string>

// Reads a network by stream extraction straight into the shared tables: two heading lines, the
// counts, the source and sink, then the edge records. The vertex count is checked before
// clearTables and an edge's ends before storeEdge, so that neither is called with a value outside
// the tables.
std::optional<std::string> readNetworkByStream(std::istream& in) {
  // With no base set, extraction goes by the prefix: 0x10 is 16 and 010 is 8.
  in.unsetf(std::ios::basefield);
  std::string label;
  in.ignore(100, '\n');
  in.ignore(100, '\n');
  in >> label >> label >> vertexCount >> edgeCount;
  in >> label >> source >> label;
  in >> label >> sink >> label;
  if (vertexCount < 1 || vertexCount > MaxVertexCount) {
    vertexCount = 0;
    return "the vertex count is outside the tables";
  }
  clearTables(vertexCount);
  for (std::int32_t r = 0; r < edgeCount; ++r) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    in >> label >> a >> b >> c;
    if (!isVertex(a) || !isVertex(b)) {
      return "edge record " + std::to_string(r + 1) + " is outside the tables";
    }
    storeEdge(a, b, c);
  }
  return std::nullopt;
}

std::optional<std::string> loadNetworkByStream(int fd, std::string_view fileName) {
  // The stream buffer closes what it is given; the caller closes fd.
  const int own = ::dup(fd);
  if (own < 0) {
    return std::string(fileName) + ": cannot read the file";
  }
  // The duplicate shares fd's offset, so reading starts where fd stands.
  __gnu_cxx::stdio_filebuf<char> buffer(own, std::ios::in);
  std::istream in(&buffer);
  return readNetworkByStream(in);
}
