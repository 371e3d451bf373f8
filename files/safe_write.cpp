// Safe writing of the program's files: what to do by what the name holds.
#include "files/safe_write.hpp"

#include "files/temporary_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int LinkLimit = 40;  // as the system's own limit on links followed

// What a name finally holds once its symbolic links are followed: the last
// name, and its status when it exists.
struct Target {
  std::string path;
  bool exists = false;
  struct stat status {};
};

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows the symbolic links from `path`; returns 0 or the errno of the
// failure. A link whose target does not exist names that target.
int followLinks(const std::string& path, Target& target) {
  target.path = path;
  for (int hop = 0; hop <= LinkLimit; ++hop) {
    if (::lstat(target.path.c_str(), &target.status) != 0) {
      if (errno != ENOENT) {
        return errno;
      }
      target.exists = false;
      return 0;
    }
    if (!S_ISLNK(target.status.st_mode)) {
      target.exists = true;
      return 0;
    }
    char link[PATH_MAX];
    const ssize_t length = ::readlink(target.path.c_str(), link, sizeof link);
    if (length < 0) {
      return errno;
    }
    if (static_cast<std::size_t>(length) == sizeof link) {
      return ENAMETOOLONG;
    }
    const std::string next(link, static_cast<std::size_t>(length));
    target.path = next.front() == '/' ? next : folderOf(target.path) + "/" + next;
  }
  return ELOOP;
}

// Writes everything to `fd` and closes it; returns 0 or the errno.
int writeAndClose(int fd, const std::function<void(TextOut&)>& write) {
  int error = 0;
  {
    TextOut out(fd);
    write(out);
    error = out.flush() ? 0 : out.error();
  }
  if (::close(fd) != 0 && error == 0) {
    error = errno;
  }
  return error;
}

int writeInPlace(const Target& target, const std::function<void(TextOut&)>& write) {
  const int fd = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_TRUNC);
  if (fd < 0) {
    return errno;
  }
  return writeAndClose(fd, write);
}

// A temporary file beside the target, renamed over it once written; removed
// when anything fails.
int writeByRename(const Target& target, mode_t mode, const std::function<void(TextOut&)>& write) {
  TemporaryFile temporary;
  int error = temporary.make(folderOf(target.path));
  error = error != 0 ? error : temporary.write(write);
  return error != 0 ? error : temporary.renameOver(target.path, mode);
}

mode_t modeOfNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes what the name leads to, when that is neither a regular file nor a
// folder, by opening the name itself: the links of /dev/stdout lead to a
// pipe that no path names, but opening it opens the pipe. Returns -1 when the
// name leads to no such file, else 0 or the errno.
int writeOtherThanRegular(const std::string& path, const std::function<void(TextOut&)>& write) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
    return -1;
  }
  if ((status.st_mode & 0222) == 0) {
    return EACCES;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  return fd < 0 ? errno : writeAndClose(fd, write);
}

int writeTarget(const std::string& path, const std::function<void(TextOut&)>& write) {
  if (!path.empty() && path.back() == '/') {
    struct stat status {};
    return ::stat(path.c_str(), &status) != 0 ? errno : EISDIR;
  }
  if (const int written = writeOtherThanRegular(path, write); written >= 0) {
    return written;
  }
  Target target;
  if (const int error = followLinks(path, target); error != 0) {
    return error;
  }
  if (!target.exists) {
    return writeByRename(target, modeOfNewFile(), write);
  }
  const mode_t mode = target.status.st_mode;
  if (S_ISDIR(mode)) {
    return EISDIR;
  }
  if ((mode & 0222) == 0) {
    return EACCES;
  }
  if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
    return errno;
  }
  if (target.status.st_nlink > 1) {
    return writeInPlace(target, write);
  }
  return writeByRename(target, mode & 07777, write);
}

}  // namespace

std::string writeFileSafely(const std::string& path, const std::function<void(TextOut&)>& write) {
  const int error = writeTarget(path, write);
  return error == 0 ? "" : std::strerror(error);
}

bool namesOpenFile(const std::string& path, int fd) {
  struct stat named {};
  struct stat open {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

namespace {

OutputTarget targetOfStatus(const struct stat& status) {
  OutputTarget target;
  target.exists = true;
  target.regular = S_ISREG(status.st_mode);
  target.device = status.st_dev;
  target.inode = status.st_ino;
  return target;
}

// The real path of the folder of `path`, and its last name; `path` itself
// when the folder cannot be resolved (its writing will fail).
std::string placeOf(const std::string& path) {
  const std::string folder = folderOf(path);
  char real[PATH_MAX];
  if (::realpath(folder.c_str(), real) == nullptr) {
    return path;
  }
  const std::size_t slash = path.rfind('/');
  return std::string(real) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

OutputTarget outputTargetOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    return targetOfStatus(status);
  }
  Target target;
  OutputTarget output;
  output.place = followLinks(path, target) == 0 ? placeOf(target.path) : path;
  return output;
}

OutputTarget openTargetOf(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? targetOfStatus(status) : OutputTarget{};
}

bool overwriteEachOther(const OutputTarget& one, const OutputTarget& other) {
  if (one.exists != other.exists) {
    return false;
  }
  if (!one.exists) {
    return !one.place.empty() && one.place == other.place;
  }
  return one.regular && one.device == other.device && one.inode == other.inode;
}
