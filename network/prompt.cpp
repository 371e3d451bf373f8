#include "network/prompt.hpp"

#include "network/reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

bool loadNetworkFile(int fd, const char* fileName, NetworkLoader load) {
  const auto refusal = load(fd, fileName);
  if (::close(fd) != 0 && !refusal) {
    std::cerr << "maxflow: " << fileName << ": cannot close the file: " << std::strerror(errno)
              << std::endl;
    return false;
  }
  if (refusal) {
    std::cerr << *refusal << std::endl;
    return false;
  }
  return true;
}

bool readNetworkWith(NetworkLoader load) {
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
      return loadNetworkFile(fd, fileName, load);
    }
    std::cout << "File " << fileName << " does not exist!" << std::endl;
  }
}

bool readNetwork() { return readNetworkWith(loadNetwork); }
