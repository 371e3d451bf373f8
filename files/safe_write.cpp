// Safe writing of the program's files: by what the name holds, through a
// temporary file that a signal does not leave behind.
#include "files/safe_write.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// The temporary file's name, where a signal handler can find it: set
// (and armed) while the file exists.
char temporaryName[PATH_MAX + 32];
volatile sig_atomic_t temporaryArmed = 0;
constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporaryAndDie(int signal) {
  if (temporaryArmed != 0) {
    ::unlink(temporaryName);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Keeps the cleaned signals away while the temporary file is made and its
// name armed, or disarmed and removed.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : CleanedSignals) {
      sigaddset(&held, signal);
    }
    ::sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_{};
};

void catchCleanedSignals() {
  struct sigaction action {};
  action.sa_handler = removeTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  for (const int signal : CleanedSignals) {
    struct sigaction before {};
    ::sigaction(signal, nullptr, &before);
    if (before.sa_handler != SIG_IGN) {  // a signal ignored by the caller stays so
      ::sigaction(signal, &action, nullptr);
    }
  }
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
  const int flags =
      O_WRONLY | O_CLOEXEC | O_NOCTTY | (S_ISREG(target.status.st_mode) ? O_TRUNC : 0);
  const int fd = ::open(target.path.c_str(), flags);
  if (fd < 0) {
    return errno;
  }
  return writeAndClose(fd, write);
}

// A temporary file beside the target, renamed over it once written.
int writeByRename(const Target& target, mode_t mode, const std::function<void(TextOut&)>& write) {
  const std::string pattern = folderOf(target.path) + "/.maxflow-XXXXXX";
  if (pattern.size() >= sizeof temporaryName) {
    return ENAMETOOLONG;
  }
  int fd = -1;
  {
    const SignalsHeld held;
    std::memcpy(temporaryName, pattern.c_str(), pattern.size() + 1);
    fd = ::mkostemp(temporaryName, O_CLOEXEC);
    if (fd < 0) {
      return errno;
    }
    temporaryArmed = 1;
    catchCleanedSignals();
  }
  int error = writeAndClose(fd, write);
  if (error == 0 &&
      (::chmod(temporaryName, mode) != 0 || ::rename(temporaryName, target.path.c_str()) != 0)) {
    error = errno;
  }
  const SignalsHeld held;
  if (error != 0) {
    ::unlink(temporaryName);
  }
  temporaryArmed = 0;
  return error;
}

mode_t modeOfNewFile() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

int writeTarget(const std::string& path, const std::function<void(TextOut&)>& write) {
  if (!path.empty() && path.back() == '/') {
    struct stat status {};
    return ::stat(path.c_str(), &status) != 0 ? errno : EISDIR;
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
  if (!S_ISREG(mode)) {
    return writeInPlace(target, write);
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
