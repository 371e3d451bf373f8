// Capturing what the program writes to standard output.
#pragma once

#include <string>
#include <thread>
#include <vector>

// What the program writes to standard output while one of these lives. A
// socket that keeps every write apart takes the place of file descriptor
// 1, so that a test sees both the text and where it was flushed; a thread
// drains it, so that no write waits for room.
class CapturedOutput {
 public:
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Ends the capture after flushing the program's standard output, and
  // returns every write to the descriptor in order.
  const std::vector<std::string>& writes();
  std::string text();

 private:
  void drain();

  int saved_ = -1;    // the descriptor 1 of the test program
  int reading_ = -1;  // the thread's end of the socket
  int writing_ = -1;  // the end put in the place of 1
  std::vector<std::string> writes_;
  std::thread drainer_;
};

// The text that `write` sends to the program's standard output.
template <typename Write>
std::string captured(Write write) {
  CapturedOutput capture;
  write();
  return capture.text();
}
