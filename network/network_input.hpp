// Where a network is read from: an open file, or bytes in memory (the
// page's engine reads what the page hands it).
#pragma once

#include <cstddef>
#include <string_view>

class NetworkInput {
 public:
  // The open file `fd`, read from where it stands.
  explicit NetworkInput(int fd) : fd_(fd) {}
  // The bytes, which must outlive the input.
  explicit NetworkInput(std::string_view bytes) : bytes_(bytes) {}

  // Reads up to `size` bytes into `into`: 0 at the end, and 0 where the
  // file cannot be read, which `error` then tells.
  std::size_t read(char* into, std::size_t size);
  // The system's errno of the read that failed, or 0: the readers stop at
  // a failed read as at the end, and their loaders ask.
  int error() const { return error_; }
  // Whether the input can be read again from its first byte (not a pipe).
  bool canRewind() const;
  // Goes back to the first byte; false where it cannot.
  bool rewind();
  // Reads up to `size` of the first bytes into `into` without moving: how
  // many, 0 where they cannot be read so.
  std::size_t readStart(char* into, std::size_t size) const;

 private:
  int fd_ = -1;
  std::string_view bytes_;
  std::size_t offset_ = 0;
  int error_ = 0;
};
