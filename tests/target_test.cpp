// Where the picture goes: what each kind of name holds after a run, and no
// temporary file left behind, even by a run that a signal ends.
#include "files/temporary_file.hpp"
#include "testing/generator.hpp"
#include "tests/support/case_name.hpp"
#include "tests/support/program_run.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the real program with many kinds of output names and inspects the folder, the messages and
// the exit status afterwards. Two tables drive most of it: one for a single picture name, one for
// two outputs that may lead to the same file. In both, a row first prepares the test's folder,
// then the program runs once, then the row's expectations are compared. Separate tests cover
// pipes, full devices and a run ended by a signal, and the last one drives TemporaryFile directly
// inside the test process.
const std::string Picture = "digraph maxflow {";
// Compared as a whole: it is all of standard output when the picture goes to a file, and all of
// standard error when the picture takes standard output.
const std::string TwelveResult = "\nAfter 7 augmentations, the Max Flow result is: 23\n";

// Uses lstat, so a symbolic link is reported as the link and not as what it points to. A name that
// is missing fails the test but lets it go on with a zeroed status.
struct stat statusOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status;
}

// rfind with start 0 can match only at the very front, which makes it a prefix test. A missing
// file reads as empty text and so gives false.
bool startsWithPicture(const fs::path& path) { return readFile(path).rfind(Picture, 0) == 0; }

// A character device like the machine's /dev/null or /dev/full, made in the
// test's own folder; false where this user may not make devices.
bool makeDevice(const fs::path& path, unsigned minor) {
  // Major number 1 holds Linux's memory devices: minor 3 is the null device, which takes
  // everything, and minor 7 is the full one, where each write fails for lack of space.
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

struct TargetCase {
  const char* name;
  std::string picture;                               // the --dot argument
  std::function<bool(const fs::path& dir)> prepare;  // false: this case cannot run here
  int status;
  std::string err;
  std::function<void(const fs::path& dir, const Outcome& r)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// struct.
void PrintTo(const TargetCase& tested, std::ostream* out) { *out << tested.name; }

bool nothing(const fs::path& /*dir*/) { return true; }

// The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask of
// 022 the result is 0666 & ~022 = 0644.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::vector<TargetCase> targetCases() {
  return {
      {"Absent", "pic.dot", nothing, 0, "",
       [](const fs::path& dir, const Outcome&) {
         EXPECT_TRUE(startsWithPicture(dir / "pic.dot"));
         // 07777 keeps the permission bits and drops the file type bits that st_mode also holds.
         EXPECT_EQ(statusOf(dir / "pic.dot").st_mode & 07777, newFileMode());
       }},
      {"RegularFileKeepsItsMode", "pic.dot",
       [](const fs::path& dir) {
         writeFile(dir / "pic.dot", "old");
         // chmod is not filtered by the umask, so the mode is exactly 0640. Under the common mask
         // 022 that differs from a new file's 0644, and a file made anew with the default mode
         // would be noticed.
         return ::chmod((dir / "pic.dot").c_str(), 0640) == 0;
       },
       0, "",
       [](const fs::path& dir, const Outcome&) {
         EXPECT_TRUE(startsWithPicture(dir / "pic.dot"));
         EXPECT_EQ(statusOf(dir / "pic.dot").st_mode & 07777, 0640U);
       }},
      {"ReadOnlyFileIsRefused", "pic.dot",
       [](const fs::path& dir) {
         writeFile(dir / "pic.dot", "old");
         // The mode is changed after the text is written, because an ordinary user could not open
         // the file for writing afterwards.
         return ::chmod((dir / "pic.dot").c_str(), 0444) == 0;
       },
       1, "maxflow: pic.dot: Permission denied\n",
       [](const fs::path& dir, const Outcome&) {
         // Renaming over a file needs write permission on the folder only, so a read-only file
         // could be replaced that way. The old text and mode show that it was not.
         EXPECT_EQ(readFile(dir / "pic.dot"), "old");
         EXPECT_EQ(statusOf(dir / "pic.dot").st_mode & 07777, 0444U);
       }},
      {"SymbolicLinkStaysAndItsTargetIsWritten", "pic.dot",
       [](const fs::path& dir) {
         writeFile(dir / "target.dot", "old");
         // A relative target is resolved from the link's own folder. The check reads the stored
         // target back, so a link that was replaced or pointed elsewhere fails.
         fs::create_symlink("target.dot", dir / "pic.dot");
         return true;
       },
       0, "",
       [](const fs::path& dir, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(dir / "pic.dot"));
         EXPECT_EQ(fs::read_symlink(dir / "pic.dot"), "target.dot");
         EXPECT_TRUE(startsWithPicture(dir / "target.dot"));
       }},
      {"DanglingLinkMakesItsTarget", "pic.dot",
       [](const fs::path& dir) {
         // The target does not exist yet; the picture must appear under the target's name while
         // the link stays a link.
         fs::create_symlink("made.dot", dir / "pic.dot");
         return true;
       },
       0, "",
       [](const fs::path& dir, const Outcome&) {
         EXPECT_TRUE(fs::is_symlink(dir / "pic.dot"));
         EXPECT_TRUE(startsWithPicture(dir / "made.dot"));
       }},
      {"HardLinkedFileIsWrittenInPlace", "pic.dot",
       [](const fs::path& dir) {
         writeFile(dir / "pic.dot", "old");
         fs::create_hard_link(dir / "pic.dot", dir / "other.dot");
         return true;
       },
       0, "",
       [](const fs::path& dir, const Outcome&) {
         // Read through the other name on purpose: renaming a new file over pic.dot would leave
         // "old" here, drop the link count to 1 and give the two names different inodes.
         EXPECT_TRUE(startsWithPicture(dir / "other.dot"));
         EXPECT_EQ(statusOf(dir / "pic.dot").st_nlink, 2U);
         EXPECT_EQ(statusOf(dir / "pic.dot").st_ino, statusOf(dir / "other.dot").st_ino);
       }},
      {"DeviceThatTakesAll", "null",
       [](const fs::path& dir) { return makeDevice(dir / "null", 3); }, 0, "",
       [](const fs::path& dir, const Outcome&) {
         const struct stat status = statusOf(dir / "null");
         EXPECT_TRUE(S_ISCHR(status.st_mode));
         // The same device number shows that the node itself survived, and was not replaced by a
         // regular file or another device.
         EXPECT_EQ(status.st_rdev, makedev(1, 3));
       }},
      {"DeviceThatIsFull", "full", [](const fs::path& dir) { return makeDevice(dir / "full", 7); },
       1, "maxflow: full: No space left on device\n",
       [](const fs::path& dir, const Outcome& r) {
         EXPECT_TRUE(S_ISCHR(statusOf(dir / "full").st_mode));
         // The picture fails, but the result line is still expected on standard output.
         EXPECT_EQ(r.out, TwelveResult);
       }},
      {"Directory", "adir", [](const fs::path& dir) { return fs::create_directory(dir / "adir"); },
       1, "maxflow: adir: Is a directory\n",
       [](const fs::path& dir, const Outcome&) { EXPECT_TRUE(fs::is_directory(dir / "adir")); }},
      {"MissingFolder", "nowhere/pic.dot", nothing, 1,
       "maxflow: nowhere/pic.dot: No such file or directory\n",
       [](const fs::path& dir, const Outcome&) { EXPECT_FALSE(fs::exists(dir / "nowhere")); }},
      {"NameEndingInSlashAfterAFile", "twelve.txt/", nothing, 1,
       "maxflow: twelve.txt/: Not a directory\n",
       [](const fs::path& dir, const Outcome&) {
         // The name without its slash is the network file, which must not have been overwritten
         // with a picture.
         EXPECT_FALSE(startsWithPicture(dir / "twelve.txt"));
       }},
      {"NetworkFileIsRefusedBeforeReading", "twelve.txt", nothing, 1,
       "maxflow: twelve.txt: is the network file\n",
       [](const fs::path& dir, const Outcome& r) {
         // Empty output shows that the refusal came before a result was printed.
         EXPECT_EQ(r.out, "");
         EXPECT_FALSE(startsWithPicture(dir / "twelve.txt"));
       }},
      {"LinkToTheNetworkFileIsRefused", "link.txt",
       [](const fs::path& dir) {
         // The link has a different name from the network file, so comparing the names as text
         // would not find the clash.
         fs::create_symlink("twelve.txt", dir / "link.txt");
         return true;
       },
       1, "maxflow: link.txt: is the network file\n",
       [](const fs::path& dir, const Outcome&) {
         EXPECT_FALSE(startsWithPicture(dir / "twelve.txt"));
       }},
      {"LongestName", std::string(255, 'p'), nothing, 0, "",
       [](const fs::path& dir, const Outcome&) {
         // 255 bytes is the usual limit for one file name on Linux. A temporary name built by
         // lengthening the picture's name would go over it.
         EXPECT_TRUE(startsWithPicture(dir / std::string(255, 'p')));
       }},
      {"StandardOutput", "-", nothing, 0, TwelveResult,
       [](const fs::path&, const Outcome& r) {
         // The picture has standard output to itself: it starts at the first byte, ends its last
         // line, and the result line is in standard error instead, as the case's err demands.
         EXPECT_EQ(r.out.rfind(Picture, 0), 0U);
         EXPECT_EQ(r.out.back(), '\n');
         EXPECT_EQ(r.out.find("After"), std::string::npos);
       }},
  };
}

class TargetTest : public ProgramTest, public testing::WithParamInterface<TargetCase> {};

TEST_P(TargetTest, LeavesTheNameAsItShould) {
  const TargetCase& c = GetParam();
  // Preparation comes before the run, and a false from it skips the case, since making devices
  // usually needs privileges.
  if (!c.prepare(dir_)) {
    GTEST_SKIP() << "this user cannot make what the case needs";
  }
  // The quotes keep the name one shell word. Standard input is empty because the network is named
  // on the command line.
  const Outcome r = run("", "--dot='" + c.picture + "' twelve.txt");
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.err, c.err);
  c.check(dir_, r);
  for (const auto& entry : fs::directory_iterator(dir_)) {
    // npos means that the name does not begin with the prefix of temporary files. It is checked
    // for each case, whether the run succeeded or was refused.
    EXPECT_EQ(entry.path().filename().string().rfind(".maxflow-", 0), std::string::npos)
        << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TargetTest, testing::ValuesIn(targetCases()), CaseName());

TEST_F(ProgramTest, FifoWithAReaderGetsThePicture) {
  const fs::path fifo = dir_ / "pic.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  std::string received;
  // The reader needs a thread of its own: opening a FIFO blocks until the other end is opened too,
  // and the read ends only when the writer closes. Joining before the checks makes received
  // complete and free to read.
  std::thread reader([&] { received = readFile(fifo); });
  const Outcome r = run("", "--dot=pic.fifo twelve.txt");
  reader.join();
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(received.rfind(Picture, 0), 0U);
  // Still a FIFO, so the picture went through it and no regular file took its place.
  EXPECT_TRUE(S_ISFIFO(statusOf(fifo).st_mode));
}

// Two outputs that name one file, whatever the names: refused before the
// network is read, and no file made; names of devices are not one file.
struct SameFileCase {
  const char* name;
  std::function<bool(const fs::path& dir)> prepare;  // false: this case cannot run here
  std::string arguments;                             // DIR stands for the test's folder
  std::string err;                                   // "" when the run goes ahead
  std::vector<const char*> untouched;                // names that must stay as they were
  std::string output = "stdout.txt";                 // where standard output goes
};

void PrintTo(const SameFileCase& tested, std::ostream* out) { *out << tested.name; }

// The form of a usage error, which ends with status 2, unlike the status 1 of a file that cannot
// be written.
std::string refusal(const std::string& problem) {
  return "maxflow: " + problem + "\nTry 'maxflow --help' for more information.\n";
}

// The options are named in the order dot, steps, solution, whatever their order on the command
// line: "--solution=same.out --steps=link.out" is reported as "--steps=link.out and
// --solution=same.out".
std::string oneFile(const std::string& first, const std::string& second) {
  return refusal(first + " and " + second + " name one file: name a file for each");
}

std::string alreadyWritten(const std::string& output, const std::string& stream) {
  return refusal(output + " names the file that " + stream + " writes: name another file");
}

// Returns true so that it can serve as the last step of a prepare function.
bool withOld(const fs::path& path) {
  writeFile(path, "old");
  return true;
}

std::vector<SameFileCase> sameFileCases() {
  return {
      {"DotSlash",
       nothing,
       "--dot=same.out --solution=./same.out",
       oneFile("--dot=same.out", "--solution=./same.out"),
       {"same.out"}},
      {"DotDot",
       [](const fs::path& dir) { return fs::create_directory(dir / "sub"); },
       "--dot=sub/../same.out --solution=same.out",
       oneFile("--dot=sub/../same.out", "--solution=same.out"),
       {"same.out"}},
      {"AbsolutePath",
       nothing,
       "--steps=same.html --dot=DIR/same.html",
       oneFile("--dot=DIR/same.html", "--steps=same.html"),
       {"same.html"}},
      {"LinkToAFileNotMadeYet",
       [](const fs::path& dir) {
         // Neither name leads to an existing file, so there is no inode to compare; the clash
         // shows only once the link is followed to the name it would create.
         fs::create_symlink("same.out", dir / "link.out");
         return true;
       },
       "--solution=same.out --steps=link.out",
       oneFile("--steps=link.out", "--solution=same.out"),
       {"same.out"}},
      {"LinkToAFile",
       [](const fs::path& dir) {
         fs::create_symlink("same.out", dir / "link.out");
         return withOld(dir / "same.out");
       },
       "--dot=link.out --solution=same.out",
       oneFile("--dot=link.out", "--solution=same.out"),
       {"same.out"}},
      {"HardLink",
       [](const fs::path& dir) {
         // Two separate names with no link to follow: only the identity of the file, its device
         // and inode, tells that they are one.
         return withOld(dir / "one.out") &&
                ::link((dir / "one.out").c_str(), (dir / "two.out").c_str()) == 0;
       },
       "--dot=one.out --solution=two.out",
       oneFile("--dot=one.out", "--solution=two.out"),
       {"one.out", "two.out"}},
      {"TheFileStandardOutputWrites",
       nothing,
       "--json --solution=/dev/stdout",
       alreadyWritten("--solution=/dev/stdout", "standard output"),
       {}},
      {"TheFileStandardOutputWritesByItsName",
       nothing,
       "--dot=stdout.txt",
       alreadyWritten("--dot=stdout.txt", "standard output"),
       {}},
      {"TheFileStandardErrorWrites",
       nothing,
       "--solution=- --svg=DIR/stderr.txt",
       alreadyWritten("--svg=DIR/stderr.txt", "standard error"),
       {}},
      {"OneDeviceTwice",
       [](const fs::path& dir) { return makeDevice(dir / "null", 3); },
       "--dot=null --solution=null",
       "",
       {}},
      {"StandardOutputToADevice",
       [](const fs::path& dir) { return makeDevice(dir / "null", 3); },
       "--solution=/dev/stdout",
       "",
       {},
       "null"},
  };
}

class SameFileTest : public ProgramTest, public testing::WithParamInterface<SameFileCase> {};

TEST_P(SameFileTest, TwoNamesOfOneFileAreRefused) {
  const SameFileCase& c = GetParam();
  if (!c.prepare(dir_)) {
    GTEST_SKIP() << "this user cannot make what the case needs";
  }
  std::vector<std::string> before;
  for (const char* name : c.untouched) {
    // "(none)" stands for a missing file, so that a file made by a refused run shows up as a
    // difference just as changed text does.
    before.push_back(fs::exists(dir_ / name) ? readFile(dir_ / name) : "(none)");
  }
  // Puts the real folder in place of DIR, in the arguments and equally in the expected message,
  // because the program repeats an option as it was given.
  auto withFolder = [this](std::string text) {
    for (std::size_t at; (at = text.find("DIR")) != std::string::npos;) {
      text.replace(at, 3, dir_.string());
    }
    return text;
  };
  const Outcome r = run("", "-n " + withFolder(c.arguments) + " twelve.txt", c.output);
  if (c.err.empty()) {
    // Where no clash is expected, success is all that is checked.
    EXPECT_EQ(r.status, 0) << r.err;
    return;
  }
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, withFolder(c.err));
  EXPECT_EQ(r.out, "");
  for (std::size_t i = 0; i < c.untouched.size(); ++i) {
    const fs::path path = dir_ / c.untouched[i];
    // Same rule as before the run: text for a file that exists, "(none)" for one that does not.
    EXPECT_EQ(fs::exists(path) ? readFile(path) : "(none)", before[i]) << c.untouched[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameFileTest, testing::ValuesIn(sameFileCases()), CaseName());

// /dev/stdout names a pipe that no path names: it is written by opening it,
// as `sort -o /dev/stdout` does, and the pipe gets the result and the
// solution.
TEST_F(ProgramTest, SolutionToStandardOutputThroughAPipe) {
  const std::string command =
      "cd '" + dir_.string() + "' && " + program() + " -n --solution=/dev/stdout twelve.txt";
  // popen makes the program's standard output a real pipe; run would send it to a file in the
  // folder.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string received;
  char buffer[4096];
  // fread may return fewer bytes than the buffer holds, so just the bytes got are appended; 0 ends
  // the loop.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    received.append(buffer, got);
  }
  // pclose waits for the command and gives a status in the form of waitpid, hence the macros.
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The result line must come first and the solution's flow line somewhere after it, so neither
  // output overwrites the other.
  EXPECT_EQ(received.rfind(TwelveResult, 0), 0U) << received;
  EXPECT_NE(received.find("\ns 23\n"), std::string::npos) << received;
}

// /dev/stdout that leads to a full device is written there, and fails.
TEST_F(ProgramTest, SolutionToAFullStandardOutputFails) {
  if (!makeDevice(dir_ / "full", 7)) {
    GTEST_SKIP() << "this user cannot make devices";
  }
  // The shell opens the device as standard output, so /dev/stdout leads to it.
  const Outcome r = run("", "-n --solution=/dev/stdout twelve.txt", "full");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("maxflow: /dev/stdout: No space left on device\n"), std::string::npos)
      << r.err;
}

// Standard error that cannot be written: a run that had something to say
// there (the result line beside a picture or solution on standard output,
// --paths, a warning) fails; one that had nothing does not.
TEST_F(ProgramTest, LostStandardErrorFailsTheRunThatWroteThere) {
  if (!makeDevice(dir_ / "full", 7)) {
    GTEST_SKIP() << "this user cannot make devices";
  }
  write("warned.txt", "w\n\nV E 2 1\ns 1 .\nt 2 .\ne 1 2 3;\n");
  const std::pair<const char*, int> cases[] = {
      {"--solution=- twelve.txt", 1},
      {"--dot=- twelve.txt", 1},
      {"--json --paths --dot=picture.dot twelve.txt", 0},
      {"-n warned.txt", 1},
      {"-n twelve.txt", 0},
  };
  for (const auto& [arguments, status] : cases) {
    SCOPED_TRACE(arguments);
    // Builds its own command line, because runIn always sends standard error to stderr.txt and
    // here it must go to the full device.
    const std::string line = "cd '" + dir_.string() + "' && " + program() + " " + arguments +
                             " < /dev/null > stdout.txt 2> full";
    const int ended = std::system(line.c_str());
    EXPECT_TRUE(WIFEXITED(ended));
    EXPECT_EQ(WEXITSTATUS(ended), status);
  }
}

TEST_F(ProgramTest, EmptyPictureNameIsAUsageError) {
  const Outcome r = run("", "--dot= twelve.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(
      r.err,
      "maxflow: --dot needs the name of a file\nTry 'maxflow --help' for more information.\n");
}

TEST_F(ProgramTest, NetworkFileNamedAtThePromptIsRefused) {
  // No network is named on the command line, so its name is known only after the prompt. That is
  // why the prompt is in the output and the status is 1 and not 2.
  const Outcome r = run("twelve.txt\n", "--dot=twelve.txt");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "File name? > ");
  EXPECT_EQ(r.err, "maxflow: twelve.txt: is the network file\n");
}

bool hasTemporaryFile(const fs::path& dir) {
  return std::ranges::any_of(fs::directory_iterator(dir), [](const fs::directory_entry& entry) {
    return entry.path().filename().string().rfind(".maxflow-", 0) == 0;
  });
}

// A run ended by SIGTERM while its temporary file exists removes it first.
// The picture of the dense network is large enough to catch it writing.
TEST_F(ProgramTest, SignalWhileWritingLeavesNoTemporaryFile) {
  write("dense.txt", generateNetwork({NetworkShape::Dense, 902, 0, 30, 1, 1000000, 1}));
  int caught = 0;
  // Whether a run is caught depends on timing, so up to 20 runs are tried until 3 were caught; one
  // is enough to pass.
  for (int attempt = 0; attempt < 20 && caught < 3; ++attempt) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string picture = (dir_ / "dense.dot").string();
    const std::string network = (dir_ / "dense.txt").string();
    std::string dot = "--dot=" + picture;
    // posix_spawn takes pointers to non-const characters but does not change the strings. The
    // program is started without a shell, so pid is its own and the signal reaches it directly.
    char* argv[] = {const_cast<char*>(MAXFLOW_BINARY), dot.data(),
                    const_cast<char*>(network.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, MAXFLOW_BINARY, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the program runs, so the loop looks at the folder again
    // and again. A run that ends by itself leaves its status here and ends the loop.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (hasTemporaryFile(dir_)) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &status, 0);
        // The second waitpid has already collected the process, so waiting for it again must be
        // avoided.
        break;
      }
    }
    // Counts only runs that SIGTERM really ended; one that finished just before the signal came
    // has exited normally.
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) {
      ++caught;
    }
    // Checked after each attempt, caught or not, since a leftover would also be mistaken for the
    // next run's temporary file.
    ASSERT_FALSE(hasTemporaryFile(dir_)) << "attempt " << attempt;
    // The next attempt starts without a finished picture; removing a name that does not exist is
    // no error.
    fs::remove(dir_ / "dense.dot");
  }
  EXPECT_GT(caught, 0) << "no run was caught while writing";
}

}  // namespace

namespace {

// Does nothing; it exists so that its address can be recognized as the handler that was set
// before.
extern "C" void ignoreHangUp(int /*signal*/) {}

// In the program's own process: the temporary file goes through its states,
// and the signals are handled again as before once it is gone, whether it
// was renamed into place or removed after a failure.
TEST(TemporaryFile, SignalsAreHandledAsBeforeOnceNoTemporaryFileExists) {
  std::string pattern = (fs::temp_directory_path() / "maxflow-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  struct sigaction mine {};
  mine.sa_handler = ignoreHangUp;
  struct sigaction before {};
  // Installed before a temporary file is made, so that it is the handler to be put back. The one
  // found here is kept in before and restored at the end.
  ASSERT_EQ(::sigaction(SIGHUP, &mine, &before), 0);
  // Reads the current handler: with a null new action, sigaction changes nothing.
  auto handler = [] {
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    return now.sa_handler;
  };
  {
    TemporaryFile file;
    EXPECT_EQ(file.state(), TemporaryFile::State::None);
    ASSERT_EQ(file.make(dir.string()), 0);
    EXPECT_EQ(file.state(), TemporaryFile::State::Made);
    // From make until the rename, another handler is in place for the signal.
    EXPECT_NE(handler(), ignoreHangUp);
    ASSERT_EQ(file.write([](TextOut& out) { out << "text"; }), 0);
    EXPECT_EQ(file.state(), TemporaryFile::State::Written);
    ASSERT_EQ(file.renameOver((dir / "placed.txt").string(), 0644), 0);
    EXPECT_EQ(file.state(), TemporaryFile::State::Renamed);
    // Checked while file is still alive, so it is the rename that puts the handler back and not
    // the destructor.
    EXPECT_EQ(handler(), ignoreHangUp);
  }
  EXPECT_EQ(readFile(dir / "placed.txt"), "text");
  {
    // This file is neither written nor renamed, so leaving the block must remove it and put the
    // handler back.
    TemporaryFile file;
    ASSERT_EQ(file.make(dir.string()), 0);
    EXPECT_NE(handler(), ignoreHangUp);
  }
  EXPECT_EQ(handler(), ignoreHangUp);
  EXPECT_FALSE(hasTemporaryFile(dir));
  ::sigaction(SIGHUP, &before, nullptr);
  fs::remove_all(dir);
}

}  // namespace
