// The dialogue that asks for the network file, and loading an open file.
#include "network/prompt.hpp"

#include "console/console.hpp"
#include "network/reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

bool loadNetworkFile(int fd, const char* fileName, const NetworkLoader& load) {
  const auto refusal = load(fd, fileName);
  if (::close(fd) != 0 && !refusal) {
    writeProblem(fileName, std::string("cannot close the file: ") + std::strerror(errno));
    return false;
  }
  if (refusal) {
    writeErrorLine(*refusal);
    return false;
  }
  return true;
}

bool readNetworkWith(const NetworkLoader& load) {
  for (;;) {
    standardOutput << "File name? > ";
    standardOutput.flush();
    // Holds 19 characters and the terminator; the rest of a longer name
    // stays in the input and is the next name read.
    char fileName[20];
    if (!readWord(fileName, sizeof fileName)) {
      writeErrorLine("maxflow: standard input ended before a network file could be opened");
      return false;
    }
    const int fd = openNetworkFile(fileName);
    if (fd >= 0) {
      return loadNetworkFile(fd, fileName, load);
    }
    standardOutput << "File " << fileName << " does not exist!" << lineEnd;
  }
}

bool readNetwork() {
  return readNetworkWith([](int fd, std::string_view fileName) {
    NetworkInput input(fd);
    return loadNetwork(input, fileName);
  });
}
