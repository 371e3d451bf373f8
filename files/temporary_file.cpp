// The temporary file and the signal handler that removes it.
#include "files/temporary_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The name of the temporary file that exists, where the signal handler can
// find it, and whether it exists: a handler may read only such plain
// storage.
char temporaryName[PATH_MAX + 32];
volatile sig_atomic_t temporaryExists = 0;

constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction handledBefore[std::size(CleanedSignals)];

extern "C" void removeTemporaryAndDie(int signal) {
  if (temporaryExists != 0) {
    ::unlink(temporaryName);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Keeps the cleaned signals away while the temporary file comes to exist
// or stops existing, so that the handler sees it whole.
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

// A signal ignored by the caller stays so.
void catchCleanedSignals() {
  struct sigaction action {};
  action.sa_handler = removeTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  for (std::size_t s = 0; s < std::size(CleanedSignals); ++s) {
    ::sigaction(CleanedSignals[s], nullptr, &handledBefore[s]);
    if (handledBefore[s].sa_handler != SIG_IGN) {
      ::sigaction(CleanedSignals[s], &action, nullptr);
    }
  }
}

void restoreCleanedSignals() {
  for (std::size_t s = 0; s < std::size(CleanedSignals); ++s) {
    ::sigaction(CleanedSignals[s], &handledBefore[s], nullptr);
  }
}

}  // namespace

int TemporaryFile::make(const std::string& folder) {
  const std::string pattern = folder + "/.maxflow-XXXXXX";
  if (pattern.size() >= sizeof temporaryName) {
    return ENAMETOOLONG;
  }
  const SignalsHeld held;
  std::memcpy(temporaryName, pattern.c_str(), pattern.size() + 1);
  fd_ = ::mkostemp(temporaryName, O_CLOEXEC);
  if (fd_ < 0) {
    return errno;
  }
  temporaryExists = 1;
  catchCleanedSignals();
  state_ = State::Made;
  return 0;
}

int TemporaryFile::write(const std::function<void(TextOut&)>& write) {
  int error = 0;
  {
    TextOut out(fd_);
    write(out);
    error = out.flush() ? 0 : out.error();
  }
  if (::close(fd_) != 0 && error == 0) {
    error = errno;
  }
  fd_ = -1;
  state_ = State::Written;
  return error;
}

int TemporaryFile::renameOver(const std::string& target, mode_t mode) {
  if (::chmod(temporaryName, mode) != 0 || ::rename(temporaryName, target.c_str()) != 0) {
    return errno;
  }
  const SignalsHeld held;
  temporaryExists = 0;
  restoreCleanedSignals();
  state_ = State::Renamed;
  return 0;
}

void TemporaryFile::remove() {
  if (state_ != State::Made && state_ != State::Written) {
    return;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  const SignalsHeld held;
  ::unlink(temporaryName);
  temporaryExists = 0;
  restoreCleanedSignals();
  state_ = State::Removed;
}
