// The zorvane-modelgen command line, run as the build and a developer run it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>  // the exit status of the tool run through std::system
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/tools/tool_test_support.h"
#include "tools/tool_asset.h"

namespace zorvane {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::ReadFile;
using testing::ShellQuote;
using testing::Snapshot;

// What one run of the tool left behind. A status of -1 means it did not exit normally, so it can't
// be mistaken for one of the tool's own statuses, 0 or 2.
struct Result {
  int status = -1;
  std::string out, err;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A project folder with its model folder, inside a scratch folder whose
// snapshot would show anything written beside the project too.
class ModelgenTest : public ::testing::Test {
 protected:
  // The tool does not make the model folder itself: the NoModelFolder case removes it and expects
  // a refusal. It also brings the project folder into being, which Modelgen needs for its cd.
  void SetUp() override { fs::create_directories(models()); }

  fs::path project() const { return root_.path() / "project"; }
  fs::path models() const { return project() / "Assets/Art/Models"; }

  // Runs the tool through the shell from inside the project, so relative names such as
  // BoardGen.toml and ./Assets/Art/Models resolve there. Each argument is quoted on its own:
  // {"new", "board"} becomes cd '<project>' && '<tool>' 'new' 'board' >'<io>/out' 2>'<io>/err'. A
  // name with spaces or quotes therefore reaches the tool unchanged.
  Result Modelgen(const std::vector<std::string>& args) const {
    std::string command = "cd " + ShellQuote(project().string()) + " && " + ShellQuote(ZORVANE_MODELGEN_PATH);
    for (const std::string& arg : args) command.append(" ").append(ShellQuote(arg));
    // The captured output goes to io_, not root_, or the capture files themselves would show up as
    // changes in the snapshots taken of root_.
    const fs::path out = io_.path() / "out", err = io_.path() / "err";
    command += " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
    const int raw = std::system(command.c_str());
    Result r;
    // std::system gives a wait status, not the exit status: on Linux an exit with 2 arrives as
    // 512. WEXITSTATUS means something only when WIFEXITED holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.err = ReadFile(err);
    return r;
  }

  // Everything the tool could reach by a small slip, such as ../escaped.obj, lands in here, where
  // a snapshot of the whole folder sees it.
  testing::TestFolder root_;
  // A second folder with a count of its own in its name, so it is never inside root_.
  testing::TestFolder io_;
};

// Help that was asked for is a success: the text goes to stdout and stderr stays empty. The same
// usage shown after a mistake goes to stderr with status 2, as ModelgenBadUseTest checks.
TEST_F(ModelgenTest, HelpGoesToStdoutWithStatusZero) {
  for (const char* flag : {"--help", "-h"}) {
    const Result r = Modelgen({flag});
    EXPECT_EQ(r.status, 0) << flag;
    EXPECT_TRUE(Contains(r.out, "usage: zorvane-modelgen new board|piece [FILE]")) << r.out;
    EXPECT_TRUE(Contains(r.out, "zorvane-modelgen create FILE")) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

// The name becomes the last part of the test's name, so it must be unique within the table and
// hold only letters, digits and underscores. The message is a fragment looked for in stderr, not
// the whole text.
struct BadUseCase {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const BadUseCase& c, std::ostream* os) { *os << c.name; }

class ModelgenBadUseTest : public ModelgenTest, public ::testing::WithParamInterface<BadUseCase> {};

// The snapshot covers the folder around the project too, so a file written beside the project
// fails the test as surely as one inside it.
TEST_P(ModelgenBadUseTest, ShowsUsageWithStatusTwoAndWritesNothing) {
  const auto before = Snapshot(root_.path());
  const Result r = Modelgen(GetParam().args);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, GetParam().message)) << r.err;
  EXPECT_TRUE(Contains(r.err, "usage: zorvane-modelgen")) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Snapshot(root_.path()), before);
}

// The lambda names each test after its row, as in
// Cli/ModelgenBadUseTest.ShowsUsageWithStatusTwoAndWritesNothing/NoCommand, so a row can be run by
// name and keeps that name when others are added before it.
INSTANTIATE_TEST_SUITE_P(
    Cli, ModelgenBadUseTest,
    ::testing::Values(BadUseCase{"NoCommand", {}, "no command given"},
                      BadUseCase{"UnknownCommand", {"build", "BoardGen.toml"}, "unknown command \"build\""},
                      BadUseCase{"NewWithoutKind", {"new"}, "new needs board or piece"},
                      BadUseCase{"NewOfAnUnknownKind", {"new", "table"}, "not \"table\""},
                      BadUseCase{"NewWithTwoFiles", {"new", "board", "a.toml", "b.toml"}, "at most one FILE"},
                      BadUseCase{"CreateWithoutFile", {"create"}, "exactly one FILE"},
                      BadUseCase{"CreateWithTwoFiles", {"create", "a.toml", "b.toml"}, "exactly one FILE"}),
    [](const auto& p) { return std::string(p.param.name); });

// Follows one asset through its life: made by new, turned into a model by create, created again
// over the existing model, and at last protected from a second new. The steps share the project
// folder, so each relies on the files the one before it left.
TEST_F(ModelgenTest, BoardFromNewAssetToModel) {
  Result r = Modelgen({"new", "board"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "created BoardGen.toml\n");
  EXPECT_EQ(ReadFile(project() / "BoardGen.toml"), BoardGenAssetText(BoardGenObject{}));

  r = Modelgen({"create", "BoardGen.toml"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrote ./Assets/Art/Models/board.obj\n");
  const std::string model = ReadFile(models() / "board.obj");
  {
    testing::QuietLog quiet;
    // The expected text is computed here from a default object, not read from a stored copy, so a
    // deliberate change to the defaults needs no edit in this test.
    EXPECT_EQ(model, BoardGenObject{}.ObjText());
  }
  // One log line per corner of each ring, on stderr; the first corner points along +z.
  const std::vector<std::string> log = Lines(r.err);
  // This must stop the test on a mismatch, as log[0] is read next and an empty log has no first
  // line.
  ASSERT_EQ(log.size(), 24u) << r.err;
  EXPECT_TRUE(Contains(log[0], "ring 0 corner 0 uv (0, 0.075)")) << log[0];
  for (const std::string& line : log) EXPECT_TRUE(Contains(line, "corner")) << line;

  // A second run gives the same bytes, and the folder holds only the model.
  r = Modelgen({"create", "BoardGen.toml"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(models() / "board.obj"), model);
  EXPECT_EQ(Snapshot(models()).size(), 1u);

  // A second `new` keeps the asset someone may have tuned.
  testing::WriteFile(project() / "BoardGen.toml", "tuned\n");
  // The file now holds text no generator would write, so any overwrite would show in the
  // comparison below.
  r = Modelgen({"new", "board"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "BoardGen.toml already exists")) << r.err;
  EXPECT_EQ(ReadFile(project() / "BoardGen.toml"), "tuned\n");
}

// Naming a FILE replaces the default name, so no TetraGen.toml may appear. Unlike the board, the
// piece logs nothing while it is made, which is why stderr must be empty here.
TEST_F(ModelgenTest, PieceFromNamedAssetToModel) {
  Result r = Modelgen({"new", "piece", "Piece.toml"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(project() / "Piece.toml"), TetraGenAssetText(TetraGenObject{}));
  EXPECT_FALSE(fs::exists(project() / "TetraGen.toml"));

  r = Modelgen({"create", "Piece.toml"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "wrote ./Assets/Art/Models/tetrahedron.obj\n");
  EXPECT_EQ(r.err, "");
  const std::string model = ReadFile(models() / "tetrahedron.obj");
  EXPECT_EQ(model, TetraGenObject{}.ObjText());
  r = Modelgen({"create", "Piece.toml"});
  EXPECT_EQ(ReadFile(models() / "tetrahedron.obj"), model);
}

// The asset is a function of the root folder because some cases need a path inside it, and others
// plant a link or a pipe there before the tool runs.
struct BadInputCase {
  const char* name;
  std::function<std::string(const fs::path& root)> asset;  // nullptr: no asset file
  const char* message;
  bool withoutModelFolder = false;
};
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

// Changes the first match only, and matches any part of a line. The text to replace must be
// present: otherwise find gives npos and replace throws std::out_of_range, so a case whose default
// text has changed fails instead of quietly testing an unspoiled asset.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// Starts from the valid default asset, so the one change made is the only thing the tool can
// object to.
std::string BoardWith(const std::string& from, const std::string& to) {
  return Replace(BoardGenAssetText(BoardGenObject{}), from, to);
}

// The name is put between TOML quotes as it is, so escapes are the caller's work: the backslash
// case writes four in C++, which leaves two in the file, which TOML reads as one.
std::string BoardNamed(const std::string& outputObj) {
  return BoardWith("OutputObj = \"board.obj\"", "OutputObj = \"" + outputObj + "\"");
}

class ModelgenBadInputTest : public ModelgenTest, public ::testing::WithParamInterface<BadInputCase> {};

// Each refusal is one message, status 2, and the project (and the folder
// around it) exactly as it was.
TEST_P(ModelgenBadInputTest, GivesItsMessageAndLeavesEverythingAsItWas) {
  const BadInputCase& c = GetParam();
  // The folder goes before the asset function runs and before the snapshot, so its absence is part
  // of the state that must stay unchanged.
  if (c.withoutModelFolder) fs::remove_all(project() / "Assets");
  if (c.asset) testing::WriteFile(project() / "asset.toml", c.asset(root_.path()));
  // Taken after the asset, link or pipe is in place, so these belong to the baseline and only the
  // tool's own doing can make a difference.
  const auto before = Snapshot(root_.path());
  const Result r = Modelgen({"create", "asset.toml"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
  // A board that is made logs 24 lines to stderr, so a single line also shows that the refusal
  // came before the rings were worked out.
  EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Snapshot(root_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, ModelgenBadInputTest,
    ::testing::Values(
        BadInputCase{"MissingAsset", nullptr, "cannot read asset.toml: no such file"},
        BadInputCase{"UnknownField", [](const fs::path&) { return BoardWith("UvScale = 1", "UvScale = 1\nScal = 2"); },
                     "asset.toml:32: unknown field Scal in [Scale]"},
        BadInputCase{"NotANumber", [](const fs::path&) { return BoardWith("BaseScale = 1", "BaseScale = big"); },
                     "asset.toml:30: BaseScale = big is not a number"},
        BadInputCase{"NegativePieceHeight",
                     [](const fs::path&) {
                       return Replace(TetraGenAssetText(TetraGenObject{}), "Height = 0.3", "Height = -0.3");
                     },
                     "asset.toml:8: Height = -0.3 is below 0"},
        BadInputCase{"ZeroBoardScale", [](const fs::path&) { return BoardWith("BaseScale = 1", "BaseScale = 0"); },
                     "asset.toml:30: BaseScale = 0 must be above 0"},
        BadInputCase{"EmptyOutputObj", [](const fs::path&) { return BoardNamed(""); }, "OutputObj is empty"},
        BadInputCase{"AbsoluteOutputObj",
                     [](const fs::path& root) { return BoardNamed((root / "escaped.obj").string()); },
                     "is an absolute path"},
        BadInputCase{"OutputObjInASubfolder", [](const fs::path&) { return BoardNamed("Art/board.obj"); },
                     "contains a path separator"},
        BadInputCase{"OutputObjAboveTheProject", [](const fs::path&) { return BoardNamed("../escaped.obj"); },
                     "contains a path separator"},
        BadInputCase{"OutputObjBackslash", [](const fs::path&) { return BoardNamed("..\\\\escaped.obj"); },
                     "contains a path separator"},
        BadInputCase{"OutputObjDotDot", [](const fs::path&) { return BoardNamed(".."); }, "contains \"..\""},
        BadInputCase{"NoModelFolder", [](const fs::path&) { return BoardGenAssetText(BoardGenObject{}); },
                     "cannot write ./Assets/Art/Models/board.obj: the folder ./Assets/Art/Models does not exist", true},
        BadInputCase{"NoModelFolderForThePiece", [](const fs::path&) { return TetraGenAssetText(TetraGenObject{}); },
                     "the folder ./Assets/Art/Models does not exist", true},
        BadInputCase{"OutputObjLongerThanAFolderTakes",
                     [](const fs::path&) { return BoardNamed(std::string(252, 'n') + ".obj"); }, "File name too long"},
        // A link could lead out of the project; the model there is left alone.
        BadInputCase{"ModelIsASymbolicLink",
                     [](const fs::path& root) {
                       // The link's target lies outside the project but inside the root folder, so
                       // the snapshot would show a write that went through the link.
                       testing::WriteFile(root / "elsewhere.obj", "someone else's\n");
                       fs::create_symlink(root / "elsewhere.obj", root / "project/Assets/Art/Models/board.obj");
                       return BoardGenAssetText(BoardGenObject{});
                     },
                     "not replacing ./Assets/Art/Models/board.obj: it is a symbolic link"},
        BadInputCase{"ModelIsAPipe",
                     [](const fs::path& root) {
                       ::mkfifo((root / "project/Assets/Art/Models/board.obj").c_str(), 0600);
                       // Nothing holds the other end of the pipe, so an ordinary blocking open of
                       // it would hang the run; the refusal has to come from the file's type.
                       return BoardGenAssetText(BoardGenObject{});
                     },
                     "it is not a plain file"}),
    [](const auto& p) { return std::string(p.param.name); });

// An oldMode of none stands for no earlier model, so a row cannot ask for a model whose mode is
// really 0.
struct ModelKeptCase {
  const char* name;
  std::string outputObj;
  fs::perms oldMode;  // fs::perms::none: no model there before
};
void PrintTo(const ModelKeptCase& c, std::ostream* os) { *os << c.name; }

class ModelgenWritesTest : public ModelgenTest, public ::testing::WithParamInterface<ModelKeptCase> {};

// The model is replaced whole under any name the folder takes, and keeps
// the mode it had, read-only included; no temporary file is left.
TEST_P(ModelgenWritesTest, ReplacesTheModelAndKeepsItsMode) {
  const ModelKeptCase& c = GetParam();
  const fs::path model = models() / c.outputObj;
  if (c.oldMode != fs::perms::none) {
    testing::WriteFile(model, "old model\n");
    // The mode is set after the text is written, since a file made read-only first could not be
    // filled.
    fs::permissions(model, c.oldMode);
  }
  testing::WriteFile(project() / "asset.toml", BoardNamed(c.outputObj));
  const Result r = Modelgen({"create", "asset.toml"});
  ASSERT_EQ(r.status, 0) << r.err;
  testing::QuietLog quiet;
  EXPECT_EQ(ReadFile(model), BoardGenObject{}.ObjText());
  if (c.oldMode != fs::perms::none) {
    EXPECT_EQ(fs::status(model).permissions(), c.oldMode);
  }
  // The model alone may be in the folder; a leftover temporary file would make this two.
  EXPECT_EQ(Snapshot(models()).size(), 1u);
}

// The modes 0640, 0444 and 0600 all differ from the 0644 a new file gets under the common umask of
// 022, so a mode that was lost would show. The longest name is 251 + 4 = 255 characters, which
// leaves no room for a temporary file named by adding to the model's name.
INSTANTIATE_TEST_SUITE_P(Cli, ModelgenWritesTest,
                         ::testing::Values(ModelKeptCase{"NewModel", "board.obj", fs::perms::none},
                                           ModelKeptCase{"GroupReadable", "board.obj", fs::perms(0640)},
                                           ModelKeptCase{"ReadOnly", "board.obj", fs::perms(0444)},
                                           ModelKeptCase{"NameOf255Characters", std::string(251, 'n') + ".obj",
                                                         fs::perms(0600)}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ModelgenTest, AModelFolderThatTakesNoFilesIsRefusedBeforeAnyWork) {
  // Permission bits do not hold root back, so the refusal this test waits for would never come.
  if (::geteuid() == 0) GTEST_SKIP() << "root can write in any folder";
  testing::WriteFile(project() / "asset.toml", BoardGenAssetText(BoardGenObject{}));
  // Mode 0555 still lets the tool list and enter the folder, so it exists for the tool but takes
  // no new file: a different refusal from the missing folder's.
  fs::permissions(models(), fs::perms(0555));
  const Result r = Modelgen({"create", "asset.toml"});
  // Put back straight after the run and before any check, so the folder is writable again whatever
  // the checks find.
  fs::permissions(models(), fs::perms(0755));
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, "cannot write in the folder './Assets/Art/Models'")) << r.err;
  EXPECT_TRUE(Contains(r.err, "Permission denied")) << r.err;
  EXPECT_EQ(Lines(r.err).size(), 1u) << "refused before the rings log anything: " << r.err;
}

// Here the asset needs no root folder, since these cases change only numbers and plant no files.
struct TooLargeCase {
  const char* name;
  std::function<std::string()> asset;
  const char* message;
};
void PrintTo(const TooLargeCase& c, std::ostream* os) { *os << c.name; }

std::string PieceWith(const std::string& from, const std::string& to) {
  return Replace(TetraGenAssetText(TetraGenObject{}), from, to);
}

class ModelgenTooLargeTest : public ModelgenTest, public ::testing::WithParamInterface<TooLargeCase> {};

// Values a float holds whose model does not: the message names the field to
// change, and the old model stays.
TEST_P(ModelgenTooLargeTest, NamesTheFieldAndKeepsTheOldModel) {
  // Both old models are laid down because a row may be about the board or the piece; the snapshot
  // then covers whichever one the tool would have replaced.
  testing::WriteFile(models() / "board.obj", "old board\n");
  testing::WriteFile(models() / "tetrahedron.obj", "old piece\n");
  testing::WriteFile(project() / "asset.toml", GetParam().asset());
  const auto before = Snapshot(root_.path());
  const Result r = Modelgen({"create", "asset.toml"});
  EXPECT_EQ(r.status, 2);
  // The rings may already have logged lines before the range is found to be exceeded, so only the
  // last line is taken as the message and the number of lines is not checked. The emptiness check
  // guards back().
  const std::vector<std::string> lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Contains(lines.back(), GetParam().message)) << r.err;
  EXPECT_TRUE(Contains(lines.back(), "beyond the range of a 32-bit float")) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Snapshot(root_.path()), before);
}

// A 32-bit float ends near 3.4e38, and every value written here is below that; what goes beyond it
// is worked out from them. The messages give numbers in the tool's own form, so 3e38 in the asset
// is expected as 3E+38.
INSTANTIATE_TEST_SUITE_P(
    Cli, ModelgenTooLargeTest,
    ::testing::Values(
        TooLargeCase{"BoardRadius", [] { return BoardWith("BotInsideRadius = 0.15", "BotInsideRadius = 3e38"); },
                     "BotInsideRadius = 3E+38 is too large: with BotInsideHeight = 0.15 and BaseScale = 1,"},
        TooLargeCase{"OuterRingRadius", [] { return BoardWith("BotOutsideRadius = 0.15", "BotOutsideRadius = 2e38"); },
                     "BotOutsideRadius = 2E+38 is too large: with BotOutsideHeight = 0.15 and BaseScale = 1,"},
        TooLargeCase{"BoardScale",
                     [] {
                       // Two fields change, so Replace is applied to what BoardWith returns. Each
                       // fits a float alone, but 1e30 times 1e10 is 1e40, and the scale is the one
                       // the message names as too large.
                       return Replace(BoardWith("BaseScale = 1", "BaseScale = 1e30"), "TopInsideRadius = 0.15",
                                      "TopInsideRadius = 1e10");
                     },
                     "BaseScale = 1E+30 is too large: with TopInsideRadius = 1E+10 and TopInsideHeight = 0.15,"},
        // Texture coordinates come from their own fields: the ring's share and the scale.
        TooLargeCase{"BoardTextureScale",
                     [] {
                       // The product 3e38 times 10 is 3e39, out of range though both factors fit.
                       return Replace(BoardWith("UvScale = 1", "UvScale = 3e38"), "BotOutsideUvPercent = 0.15",
                                      "BotOutsideUvPercent = 10");
                     },
                     "UvScale = 3E+38 is too large: with BotOutsideUvPercent = 10,"},
        TooLargeCase{"PieceScale", [] { return PieceWith("BaseScale = 1", "BaseScale = 3e38"); },
                     "BaseScale = 3E+38 is too large: with Height = 0.3,"}),
    [](const auto& p) { return std::string(p.param.name); });

// The build installs the models the renderer loads; they must be exactly what
// the generators make from their defaults.
TEST(InstalledModelsTest, AreTheGeneratorsDefaults) {
  // ReadFile gives an empty string for a file it cannot open, so a model that was not installed
  // fails here as a mismatch. A changed default fails too until the installed models are made
  // again.
  testing::QuietLog quiet;
  EXPECT_EQ(ReadFile(fs::path(ZORVANE_MODELS_DIR) / "board.obj"), BoardGenObject{}.ObjText());
  EXPECT_EQ(ReadFile(fs::path(ZORVANE_MODELS_DIR) / "tetrahedron.obj"), TetraGenObject{}.ObjText());
}

}  // namespace
}  // namespace zorvane
