// Whole-file writes: what becomes of regular files, links, devices and pipes, and what is refused.
#include "platform/core/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/process.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::zorvane::testing::ReadFile;

constexpr const char* TEXT = "{\"dump\":1}\n";

void Write(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, mode);
}

fs::perms ModeOf(const fs::path& path) { return fs::status(path).permissions(); }

// A new file's mode: what the process's umask leaves of 0666.
fs::perms NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return fs::perms(0666 & ~mask);
}
constexpr fs::perms NEW = fs::perms::unknown;

class WholeFile : public ::testing::Test {
 protected:
  fs::path At(const std::string& name) const { return root_ / name; }
  // Every name in the folder but the ones a case made: what a write left behind.
  std::vector<std::string> Leftovers(const std::vector<std::string>& made) const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root_)) {
      const std::string name = e.path().filename().string();
      if (std::find(made.begin(), made.end(), name) == made.end()) out.push_back(name);
    }
    return out;
  }

  ::zorvane::testing::TestFolder root_;
};

struct FileCase {
  const char* name;
  // Makes what the case needs in `dir`; returns the path to write.
  std::function<fs::path(const fs::path& dir)> setUp;
  std::string written;  // where the text must end up, relative to the folder
  const char* link;     // a name that must still be a symbolic link afterwards, or nullptr
  fs::perms mode;       // the written file's mode afterwards; NEW: a new file's
  std::vector<std::string> names;  // every name the folder holds afterwards
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class WholeFileCases : public WholeFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(WholeFileCases, TheTextLandsInTheTargetAndLinksStayLinks) {
  const FileCase& c = GetParam();
  const fs::path path = c.setUp(root_);
  ASSERT_EQ(CheckWholeFileWritable(path), "");
  ASSERT_EQ(WriteWholeFile(path, TEXT), "");
  EXPECT_EQ(ReadFile(At(c.written)), TEXT);
  EXPECT_EQ(ModeOf(At(c.written)), c.mode == NEW ? NewFileMode() : c.mode);
  if (c.link) {
    EXPECT_TRUE(fs::is_symlink(At(c.link))) << c.link;
  }
  // No temporary file is left, and nothing else was made.
  EXPECT_THAT(Leftovers(c.names), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, WholeFileCases,
    ::testing::Values(
        FileCase{"NewFile", [](const fs::path& d) { return d / "new.json"; }, "new.json", nullptr, NEW,
                 {"new.json"}},
        FileCase{"ReplacesAndKeepsTheMode",
                 [](const fs::path& d) {
                   Write(d / "old.json", std::string(5000, 'x'), fs::perms(0640));
                   return d / "old.json";
                 },
                 "old.json", nullptr, fs::perms(0640), {"old.json"}},
        // Read-only says "do not edit in place"; a replacement keeps saying it.
        FileCase{"ReadOnlyStaysReadOnly",
                 [](const fs::path& d) {
                   Write(d / "ro.json", "old", fs::perms(0444));
                   return d / "ro.json";
                 },
                 "ro.json", nullptr, fs::perms(0444), {"ro.json"}},
        FileCase{"LinkToAFile",
                 [](const fs::path& d) {
                   Write(d / "target.json", "old", fs::perms(0600));
                   fs::create_symlink("target.json", d / "link.json");
                   return d / "link.json";
                 },
                 "target.json", "link.json", fs::perms(0600), {"target.json", "link.json"}},
        FileCase{"DanglingLinkMakesItsTarget",
                 [](const fs::path& d) {
                   fs::create_symlink("made.json", d / "link.json");
                   return d / "link.json";
                 },
                 "made.json", "link.json", NEW, {"made.json", "link.json"}},
        // The temporary file goes where the target is, so the rename never
        // crosses folders (or file systems).
        FileCase{"ChainOfLinksIntoAnotherFolder",
                 [](const fs::path& d) {
                   fs::create_directories(d / "real");
                   Write(d / "real/target.json", "old");
                   fs::create_symlink("real/target.json", d / "hop.json");
                   fs::create_symlink(d / "hop.json", d / "link.json");
                   return d / "link.json";
                 },
                 "real/target.json", "hop.json", fs::perms(0644), {"real", "hop.json", "link.json"}},
        FileCase{"LinkedFolder",
                 [](const fs::path& d) {
                   fs::create_directories(d / "real");
                   fs::create_directory_symlink("real", d / "alias");
                   return d / "alias" / "x.json";
                 },
                 "real/x.json", "alias", NEW, {"real", "alias"}},
        // The longest name a folder takes still leaves room for the temporary file.
        FileCase{"NameOf255Characters", [](const fs::path& d) { return d / (std::string(250, 'n') + ".json"); },
                 std::string(250, 'n') + ".json", nullptr, NEW, {std::string(250, 'n') + ".json"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WholeFile, AReplacementIsANewFileSoAReaderOfTheOldOneKeepsItWhole) {
  Write(At("dump.json"), "old text");
  std::ifstream reader(At("dump.json"), std::ios::binary);
  ASSERT_EQ(WriteWholeFile(At("dump.json"), TEXT), "");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old text");
  EXPECT_EQ(ReadFile(At("dump.json")), TEXT);
}

struct RefusedCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> setUp;
  const char* checkMessage;  // from the check before the run
  const char* writeMessage;  // from the write, should the path change in between
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class WholeFileRefusals : public WholeFile, public ::testing::WithParamInterface<RefusedCase> {};

// Refused by the check before any work, and by the write itself, which
// then leaves the folder as it was.
TEST_P(WholeFileRefusals, AreNamedAndLeaveNothingBehind) {
  const RefusedCase& c = GetParam();
  const fs::path path = c.setUp(root_);
  std::vector<std::string> before;
  for (const auto& e : fs::directory_iterator(root_)) before.push_back(e.path().filename().string());
  EXPECT_THAT(CheckWholeFileWritable(path), HasSubstr(c.checkMessage));
  EXPECT_THAT(WriteWholeFile(path, TEXT), HasSubstr(c.writeMessage));
  EXPECT_THAT(Leftovers(before), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, WholeFileRefusals,
    ::testing::Values(
        RefusedCase{"Folder", [](const fs::path& d) { return d; }, "is a folder", "is a folder"},
        RefusedCase{"MissingFolder", [](const fs::path& d) { return d / "no" / "x.json"; }, "does not exist",
                    "No such file"},
        RefusedCase{"LinkIntoAMissingFolder",
                    [](const fs::path& d) {
                      fs::create_symlink("no/x.json", d / "link.json");
                      return d / "link.json";
                    },
                    "whose folder does not exist", "No such file"},
        RefusedCase{"LinkLoop",
                    [](const fs::path& d) {
                      fs::create_symlink("b", d / "a");
                      fs::create_symlink("a", d / "b");
                      return d / "a";
                    },
                    "symbolic links", "symbolic links"},
        RefusedCase{"NameTooLong", [](const fs::path& d) { return d / std::string(256, 'n'); }, "too long",
                    "too long"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WholeFile, AFolderThatTakesNoNewFilesIsRefusedBeforeAnyWork) {
  if (::geteuid() == 0) GTEST_SKIP() << "root can write in any folder";
  fs::create_directories(At("locked"));
  Write(At("locked/dump.json"), "old");
  fs::permissions(At("locked"), fs::perms(0555));
  EXPECT_THAT(CheckWholeFileWritable(At("locked/dump.json")), HasSubstr("Permission denied"));
  EXPECT_THAT(CheckWholeFileWritable(At("locked/new.json")), HasSubstr("Permission denied"));
  EXPECT_THAT(WriteWholeFile(At("locked/dump.json"), TEXT), HasSubstr("Permission denied"));
  EXPECT_EQ(ReadFile(At("locked/dump.json")), "old");
  fs::permissions(At("locked"), fs::perms(0755));
}

// A pipe is written as it stands: whoever reads it gets the text, and it is
// still a pipe afterwards, not a file put in its place.
TEST_F(WholeFile, APipeAndALinkToItAreWrittenInPlace) {
  const fs::path fifo = At("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("pipe", At("link"));
  for (const fs::path& path : {fifo, At("link")}) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(CheckWholeFileWritable(path), "");
    EXPECT_TRUE(IsStreamPath(path));
    // The reading end is open first, so the write never waits for a reader,
    // and the text waits in the pipe until it is read.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(WriteWholeFile(path, TEXT), "");
    std::string read;
    char buffer[256];
    for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;) read.append(buffer, static_cast<size_t>(n));
    ::close(reader);
    EXPECT_EQ(read, TEXT);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
  }
  EXPECT_TRUE(fs::is_symlink(At("link")));
  EXPECT_THAT(Leftovers({"pipe", "link"}), IsEmpty());
}

TEST_F(WholeFile, DevicesAreWrittenInPlaceAndTheirErrorsSayWhy) {
  fs::create_symlink("/dev/null", At("null"));
  for (const fs::path& path : {fs::path("/dev/null"), At("null")}) {
    EXPECT_TRUE(IsStreamPath(path));
    EXPECT_EQ(CheckWholeFileWritable(path), "");
    EXPECT_EQ(WriteWholeFile(path, TEXT), "") << path;
  }
  EXPECT_TRUE(fs::is_symlink(At("null")));
  EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
  // /dev/full takes the open and refuses every write: the disk-full case.
  if (fs::exists("/dev/full")) {
    EXPECT_THAT(WriteWholeFile("/dev/full", TEXT), HasSubstr("No space left"));
  }
}

// The file stdout goes to is the stream itself: its text is appended where
// the stream stands, whatever the shell opened it as.
TEST_F(WholeFile, TheFileStdoutGoesToIsWrittenAsTheStream) {
  Write(At("out.txt"), "before\n");
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ASSERT_GE(saved, 0);
  const int appending = ::open(At("out.txt").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(appending, 0);
  ::dup2(appending, STDOUT_FILENO);
  ::close(appending);
  fs::create_symlink("out.txt", At("link.txt"));
  const bool stream = IsStreamPath(At("out.txt"));
  const std::string first = WriteWholeFile(At("link.txt"), "one\n");
  const std::string second = WriteWholeFile(At("out.txt"), "two\n");
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  EXPECT_TRUE(stream);
  EXPECT_EQ(first, "");
  EXPECT_EQ(second, "");
  EXPECT_EQ(ReadFile(At("out.txt")), "before\none\ntwo\n");
}

TEST_F(WholeFile, FollowLinksEndsAtTheLastName) {
  Write(At("file"), "x");
  fs::create_symlink("file", At("one"));
  fs::create_symlink(At("one"), At("two"));
  fs::create_symlink("missing", At("dangling"));
  std::string why;
  EXPECT_EQ(FollowLinks(At("two"), &why), At("file"));
  EXPECT_EQ(FollowLinks(At("file"), &why), At("file"));
  EXPECT_EQ(FollowLinks(At("dangling"), &why), At("missing"));
  EXPECT_EQ(FollowLinks(At("absent"), &why), At("absent"));
  fs::create_symlink("self", At("self"));
  EXPECT_EQ(FollowLinks(At("self"), &why), fs::path());
  EXPECT_THAT(why, HasSubstr("loop"));
}

}  // namespace
}  // namespace zorvane

namespace zorvane {
namespace {

TEST_F(WholeFile, AReadTakesEveryByteAndNamesWhatStopsIt) {
  const std::string bytes = std::string("a\0b\r\n", 5) + std::string(40000, 'x');
  { std::ofstream(root_ / "f", std::ios::binary) << bytes; }
  std::string read = "old";
  EXPECT_EQ(ReadWholeFile(root_ / "f", &read), "");
  EXPECT_EQ(read, bytes);

  { std::ofstream(root_ / "empty"); }
  EXPECT_EQ(ReadWholeFile(root_ / "empty", &read), "");
  EXPECT_EQ(read, "");

  read = "kept";
  EXPECT_THAT(ReadWholeFile(root_ / "missing", &read), ::testing::HasSubstr("cannot open"));
  EXPECT_THAT(ReadWholeFile(root_, &read), ::testing::HasSubstr("cannot read"));
  EXPECT_EQ(read, "kept");
}

TEST_F(WholeFile, AProvidedFileIsReadInPlaceOfTheDisk) {
  { std::ofstream(root_ / "on-disk") << "disk"; }
  ProvideFile(root_ / "on-disk", "memory");
  ProvideFile(root_ / "nowhere" / "f", std::string("a\0b", 3));
  std::string read;
  EXPECT_EQ(ReadWholeFile(root_ / "on-disk", &read), "");
  EXPECT_EQ(read, "memory");
  EXPECT_EQ(ReadWholeFile(root_ / "nowhere" / "f", &read), "");
  EXPECT_EQ(read, std::string("a\0b", 3));
  ProvideFile(root_ / "on-disk", "again");
  EXPECT_EQ(ReadWholeFile(root_ / "on-disk", &read), "");
  EXPECT_EQ(read, "again");
}

}  // namespace
}  // namespace zorvane
