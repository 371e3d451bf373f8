#include "network/network.hpp"

#include "network/reader.hpp"

#include <unistd.h>

#include <iostream>

std::int32_t vertexCount = 0;
std::int32_t edgeCount = 0;
std::int32_t source = 0;
std::int32_t sink = 0;
std::int32_t capacity[MatrixSize][MatrixSize];
std::int32_t flow[MatrixSize][MatrixSize];

namespace {

// Loads the opened file and closes it; false after reporting a refusal.
bool loadOpenedFile(int fd, const char* fileName) {
  const auto refusal = loadNetwork(fd, fileName);
  ::close(fd);
  if (refusal) {
    std::cerr << *refusal << std::endl;
    return false;
  }
  return true;
}

}  // namespace

bool readNetwork() {
  for (;;) {
    std::cout << "File name? > " << std::flush;
    // Holds 19 characters and the terminator; the rest of a longer name
    // stays in the input and is the next name read.
    char fileName[20];
    if (!(std::cin >> fileName)) {
      std::cerr << "maxflow: standard input ended before a network file could be opened"
                << std::endl;
      return false;
    }
    const int fd = openNetworkFile(fileName);
    if (fd >= 0) {
      return loadOpenedFile(fd, fileName);
    }
    std::cout << "File " << fileName << " does not exist!" << std::endl;
  }
}
