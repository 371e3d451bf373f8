// Reading a network from a file descriptor or from memory.
#include "network/network_input.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

std::size_t NetworkInput::read(char* into, std::size_t size) {
  if (fd_ < 0) {
    // offset_ never passes the size, so the subtraction cannot wrap: with 10 bytes and offset_ 8,
    // a request for 4 copies 2.
    const std::size_t count = std::min(size, bytes_.size() - offset_);
    if (count > 0) {  // an empty view may have no data at all
      std::memcpy(into, bytes_.data() + offset_, count);
      offset_ += count;
    }
    return count;
  }
  // A read interrupted by a signal is tried again; another failure stays in error_, so later calls
  // return 0 without asking the system.
  while (error_ == 0) {
    const ssize_t got = ::read(fd_, into, size);
    if (got >= 0) {
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR) {
      error_ = errno;
    }
  }
  return 0;
}

// Seeking by 0 moves nothing but fails on a pipe.
bool NetworkInput::canRewind() const { return fd_ < 0 || ::lseek(fd_, 0, SEEK_CUR) >= 0; }

bool NetworkInput::rewind() {
  offset_ = 0;
  return fd_ < 0 || ::lseek(fd_, 0, SEEK_SET) == 0;
}

std::size_t NetworkInput::readStart(char* into, std::size_t size) const {
  if (fd_ < 0) {
    const std::size_t count = std::min(size, bytes_.size());
    if (count > 0) {
      std::memcpy(into, bytes_.data(), count);
    }
    return count;
  }
  // pread leaves the descriptor's position alone, so the next read is unaffected.
  const ssize_t got = ::pread(fd_, into, size, 0);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}
