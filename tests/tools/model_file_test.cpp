// Model output: which OutputObj names are refused, and writes that never leave half a model behind.
#include "tools/model_file.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/tools/tool_test_support.h"
#include "tools/tool_error.h"

namespace zorvane {
namespace {

using testing::ReadFile;
using testing::Snapshot;

// Runs names through CheckOutputObj and files through WriteModelFile and WriteNewTextFile, and
// judges the writes by what is left on disk. The name table needs no folder: a row passes when
// nothing is thrown, or when the text of the ToolError holds the row's message. The file tests get
// a scratch folder with Assets/Art/Models in it, and two of the tests for a failing write compare
// a snapshot from before the call with one from after. WriteModelFile replaces an old file of the
// same name, while WriteNewTextFile refuses to.
struct NameCase {
  const char* name;
  // A std::string, not a const char*, because the NulByte row holds a zero byte: "board", '\0' and
  // ".obj" are 5 + 1 + 4 = 10 characters, and a C string would end after "board".
  std::string outputObj;
  const char* message;  // nullptr: accepted
};
// GoogleTest finds this through the type's namespace and shows a failing row by its name.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class OutputObjTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputObjTest, OnlyPlainFileNamesAreAccepted) {
  const NameCase& c = GetParam();
  if (!c.message) {
    EXPECT_NO_THROW(CheckOutputObj(c.outputObj));
    return;
  }
  try {
    CheckOutputObj(c.outputObj);
    // Reached only when nothing was thrown; without it a bad name that is accepted would pass the
    // test.
    ADD_FAILURE() << "accepted " << c.outputObj;
  } catch (const ToolError& e) {
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Model, OutputObjTest,
                         ::testing::Values(NameCase{"Plain", "board.obj", nullptr},
                                           NameCase{"WithSpaces", "my board.obj", nullptr},
                                           NameCase{"LeadingDot", ".board.obj", nullptr},
                                           NameCase{"Empty", "", "is empty"},
                                           // Refused by its name alone; nothing is written anywhere.
                                           NameCase{"Absolute", "/board.obj", "absolute path"},
                                           NameCase{"Subfolder", "old/board.obj", "path separator"},
                                           NameCase{"Backslash", "old\\board.obj", "path separator"},
                                           NameCase{"ParentFolder", "../board.obj", "path separator"},
                                           NameCase{"JustDots", "..", "contains \"..\""},
                                           NameCase{"DotsInside", "board..obj", "contains \"..\""},
                                           NameCase{"TheFolderItself", ".", "names the model folder"},
                                           NameCase{"ControlCharacter", "board\n.obj", "control character"},
                                           NameCase{"NulByte", std::string("board\0.obj", 10), "control character"}),
                         [](const auto& p) { return std::string(p.param.name); });

class ModelFileTest : public ::testing::Test {
 protected:
  // WriteModelFile refuses to work without this folder and does not create it.
  void SetUp() override { std::filesystem::create_directories(models()); }
  std::filesystem::path models() const { return dir_.path() / "Assets/Art/Models"; }

  testing::TestFolder dir_;
};

TEST_F(ModelFileTest, WritesTheWholeTextAndReplacesAnOldModelCompletely) {
  // The old model is far longer than the 8 bytes that replace it, so a write that did not cut the
  // file would leave 4992 x's behind.
  testing::WriteFile(models() / "board.obj", std::string(5000, 'x'));
  const std::filesystem::path written = WriteModelFile(dir_.path(), "board.obj", "v 0 0 0\n");
  EXPECT_EQ(written, dir_.path() / "Assets/Art/Models/board.obj");
  EXPECT_EQ(ReadFile(written), "v 0 0 0\n");
  // No temporary file is left next to it.
  EXPECT_EQ(Snapshot(models()).size(), 1u);
}

TEST_F(ModelFileTest, MissingModelFolderIsAnErrorAndNothingIsCreated) {
  // Removes Assets as a whole, so the snapshot would show a folder created at any of the three
  // levels.
  std::filesystem::remove_all(dir_.path() / "Assets");
  const auto before = Snapshot(dir_.path());
  try {
    WriteModelFile(dir_.path(), "board.obj", "v 0 0 0\n");
    ADD_FAILURE() << "wrote without a model folder";
  } catch (const ToolError& e) {
    EXPECT_NE(std::string(e.what()).find("Assets/Art/Models does not exist"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

// A failure at the last step (here the model's name is taken by a folder)
// keeps what was there and removes the temporary file.
TEST_F(ModelFileTest, AFailedWriteLeavesTheFolderAsItWas) {
  // The folder inside keeps board.obj from being removed as an empty folder to make way for the
  // model.
  std::filesystem::create_directories(models() / "board.obj" / "inside");
  testing::WriteFile(models() / "tetrahedron.obj", "old piece\n");
  const auto before = Snapshot(dir_.path());
  EXPECT_THROW(WriteModelFile(dir_.path(), "board.obj", "v 0 0 0\n"), ToolError);
  EXPECT_EQ(Snapshot(dir_.path()), before);
}

TEST_F(ModelFileTest, NewTextFileNeverReplacesAnExistingOne) {
  const std::filesystem::path asset = dir_.path() / "BoardGen.toml";
  WriteNewTextFile(asset, "first\n");
  EXPECT_EQ(ReadFile(asset), "first\n");
  try {
    WriteNewTextFile(asset, "second\n");
    ADD_FAILURE() << "replaced an existing asset";
  } catch (const ToolError& e) {
    EXPECT_NE(std::string(e.what()).find("already exists"), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadFile(asset), "first\n");
  // A missing parent folder is an error here too.
  EXPECT_THROW(WriteNewTextFile(dir_.path() / "missing" / "BoardGen.toml", "x"), ToolError);
}

}  // namespace
}  // namespace zorvane
