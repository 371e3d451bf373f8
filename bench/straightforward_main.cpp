// The straightforward build the program is measured against: the file read
// by stream extraction and the search as the plain interleaved loop, with
// the program's dialogue and result line.
#include "bench/stream_reader.hpp"
#include "flow/augment.hpp"
#include "flow/search.hpp"
#include "network/network.hpp"

#include <fstream>
#include <iostream>

int main() {
  char fileName[20];
  std::ifstream file;
  for (;;) {
    std::cout << "File name? > " << std::flush;
    if (!(std::cin >> fileName)) {
      return 1;
    }
    file.open(fileName);
    if (file) {
      break;
    }
    std::cout << "File " << fileName << " does not exist!" << std::endl;
  }
  readNetworkByStream(file);
  FlowResult result{0, 0};
  while (findWidestPathInterleaved(source, sink) != 0) {
    result.totalFlow += val[sink];
    ++result.augmentCount;
    augmentAlongPath();
  }
  writeResult(result);
  return 0;
}
