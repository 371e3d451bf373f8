// Files in memory.
#include "testing/memory_file.hpp"

#include <sys/mman.h>
#include <unistd.h>

// Puts bytes into an anonymous memory file, and captures what a writer sends to such a file by
// reading it back after a flush.
int memoryFileWith(std::string_view bytes) {
  const int fd = ::memfd_create("bytes", MFD_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  // pwrite leaves the descriptor's own offset at 0, so a reader begins at the first byte.
  if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string writtenBy(const std::function<void(TextOut&)>& write) {
  const int fd = memoryFileWith("");
  if (fd < 0) {
    return "(no file in memory)";
  }
  {
    TextOut out(fd);
    write(out);
    out.flush();
  }
  std::string text;
  char piece[65536];
  for (ssize_t got;
       (got = ::pread(fd, piece, sizeof piece, static_cast<off_t>(text.size()))) > 0;) {
    text.append(piece, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}
