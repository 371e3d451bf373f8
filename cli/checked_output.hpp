#pragma once

#include <streambuf>

// A stream buffer that writes to a file descriptor and remembers why the
// first write failed, so that the program can tell at its end whether its
// output arrived and, if not, why. After a failure it takes nothing more.
class CheckedOutput : public std::streambuf {
 public:
  explicit CheckedOutput(int fd);
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;
  ~CheckedOutput() override = default;

  // The errno of the failed write, or 0.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool drain();

  int fd_;
  int error_ = 0;
  char buffer_[8192];
};
