// The console's buffer: padding, order, flushes and failed writes.
#include "console/console.hpp"

#include "tests/support/captured_output.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <cstdint>
#include <string>

namespace {

struct PaddedCase {
  std::int64_t number;
  int width;
  const char* text;
};

TEST(TextOut, NumbersAreRightJustifiedOrWrittenWhole) {
  const PaddedCase cases[] = {
      {7, 5, "    7"},
      {-7, 5, "   -7"},
      {12345, 5, "12345"},
      {2147483647, 5, "2147483647"},
      {-2147483648, 3, "-2147483648"},
      {0, 0, "0"},
      {10, 2, "10"},
      {INT64_MIN, 1, "-9223372036854775808"},
  };
  for (const PaddedCase& c : cases) {
    EXPECT_EQ(captured([&c] { standardOutput << padded(c.number, c.width); }), c.text)
        << c.number << " in " << c.width;
  }
}

TEST(TextOut, PiecesOfEveryKindKeepTheirOrder) {
  // Longer than the buffer, so that it is written past it, between
  // pieces that wait in it.
  const std::string longText(40000, 'x');
  const std::string text = captured([&longText] {
    standardOutput << "a" << 'b' << std::int32_t{-3} << std::int64_t{1} << 40 << longText << "c"
                   << lineEnd << longText;
  });
  EXPECT_EQ(text, "ab-3140" + longText + "c\n" + longText);
}

TEST(TextOut, LineEndFlushesAndNothingElseDoes) {
  CapturedOutput capture;
  standardOutput << "File name? > ";
  standardOutput.flush();
  standardOutput << "one " << 1 << lineEnd << "two" << lineEnd << "three";
  const std::vector<std::string> writes = capture.writes();
  EXPECT_EQ(writes, (std::vector<std::string>{"File name? > ", "one 1\n", "two\n", "three"}));
}

std::string fileText(int fd) {
  std::string text(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
  EXPECT_EQ(::pread(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  return text;
}

TEST(TextOut, FirstFailureIsKeptAndLaterTextDropped) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  TextOut out(full);
  out << "lost" << lineEnd;
  EXPECT_EQ(out.error(), ENOSPC);
  EXPECT_FALSE(out.flush());
  ::close(full);

  // The same object on a descriptor that works takes nothing more: the
  // output that failed must not resume with a gap in it.
  const int file = ::memfd_create("text", MFD_CLOEXEC);
  ASSERT_GE(file, 0);
  ASSERT_EQ(::dup2(file, full), full);
  out << "after" << lineEnd;
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.error(), ENOSPC);
  EXPECT_EQ(fileText(file), "");
  ::close(full);
  ::close(file);
}

}  // namespace
