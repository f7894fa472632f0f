// Tool asset files: the defaults round-trip, the forms a hand edit may take, and every refusal.
#include "tools/tool_asset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <variant>

#include "tests/tools/tool_test_support.h"
#include "tools/asset_text.h"
#include "tools/tool_error.h"

namespace zorvane {
namespace {

// Checks the reading and writing of asset files by starting from the text the writers produce for
// a default object and spoiling or varying it with textual edits. A board text and a piece text
// both go through ParseToolAsset, which yields a variant holding the matching kind of object, or
// throws ToolError with a message naming the place and the problem. The edits search for exact
// lines such as "BaseScale = 1", so a changed default or spelling shows up as a failed Edit.
// LoadToolAsset is tried separately, on real paths, because its refusals concern the file and not
// its text.
const std::string SOURCE = "asset.toml";

std::string BoardText() { return BoardGenAssetText(BoardGenObject{}); }
std::string PieceText() { return TetraGenAssetText(TetraGenObject{}); }

// Replaces the first `from` in `text` (which must hold it) by `to`.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // The function returns a value, so the fatal ASSERT macros can't be used here. ADD_FAILURE
  // records the failure and carries on, and the next line must then avoid replace, which throws
  // std::out_of_range for npos.
  if (at == std::string::npos) ADD_FAILURE() << "no \"" << from << "\" in the asset text";
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The 1-based line on which the last line of `marker` stands in `text`.
int LastLineOf(const std::string& text, const std::string& marker) {
  const auto at = text.begin() + static_cast<long>(text.find(marker));
  return 1 + static_cast<int>(std::count(text.begin(), at, '\n') + std::count(marker.begin(), marker.end(), '\n'));
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  // Expects bare '\n' endings; a text already holding "\r\n" would come out with "\r\r\n".
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

TEST(ToolAssetTest, DefaultAssetsReadBackAsTheDefaults) {
  const ToolAsset board = ParseToolAsset(BoardText(), SOURCE);
  // Must stop the test on failure, since std::get on the wrong alternative throws.
  ASSERT_TRUE(std::holds_alternative<BoardGenObject>(board));
  // Comparing the rewritten text checks the fields the writer puts out without needing an equality
  // operator on the objects.
  EXPECT_EQ(BoardGenAssetText(std::get<BoardGenObject>(board)), BoardText());
  // The round trip only compares the code with itself; the literal pins the default name.
  EXPECT_EQ(std::get<BoardGenObject>(board).OutputObj, "board.obj");

  const ToolAsset piece = ParseToolAsset(PieceText(), SOURCE);
  ASSERT_TRUE(std::holds_alternative<TetraGenObject>(piece));
  EXPECT_EQ(TetraGenAssetText(std::get<TetraGenObject>(piece)), PieceText());
  EXPECT_EQ(std::get<TetraGenObject>(piece).OutputObj, "tetrahedron.obj");
}

TEST(ToolAssetTest, EveryFloatAndNameRoundTripsExactly) {
  TetraGenObject asset;
  // A chip takes any number; the shares of the way toward an apex start at 0.
  asset.BotChip = -0.33333334f;
  asset.TopChip = 1e-7f;
  asset.BotHeightPercent = 0.1f;
  // The largest finite float; the height below is the smallest normal one, so both ends of the
  // normal range are covered.
  asset.TopHeightPercent = 3.4028235e38f;
  asset.Height = 1.17549435e-38f;
  // Needs eight significant digits: 123456.8 would read back as a neighbouring float, because
  // floats are about 0.008 apart here.
  asset.BaseScale = 123456.79f;
  asset.UvScale = -0.0f;
  // Holds two quotes and a backslash, which the writer has to escape and the reader has to turn
  // back.
  asset.OutputObj = "odd \"name\" \\ here.obj";
  const TetraGenObject back = std::get<TetraGenObject>(ParseToolAsset(TetraGenAssetText(asset), SOURCE));
  EXPECT_EQ(back.BotChip, asset.BotChip);
  EXPECT_EQ(back.TopChip, asset.TopChip);
  EXPECT_EQ(back.BotHeightPercent, asset.BotHeightPercent);
  EXPECT_EQ(back.TopHeightPercent, asset.TopHeightPercent);
  EXPECT_EQ(back.Height, asset.Height);
  EXPECT_EQ(back.BaseScale, asset.BaseScale);
  EXPECT_EQ(back.UvScale, asset.UvScale);
  EXPECT_EQ(back.OutputObj, asset.OutputObj);
}

TEST(ToolAssetTest, HandEditedFormsAreRead) {
  // Starts with the UTF-8 byte order mark, and only this first line ends in "\r\n", so line
  // endings are mixed within one text.
  std::string text = "\xEF\xBB\xBF# tuned by hand\r\n" + PieceText();
  // Combines an indent, no spaces around '=', a plus sign and a trailing comment in one line.
  text = Edit(text, "BotChip = 0.15", "  BotChip=+0.25   # a bit more");
  text = Edit(text, "TopChip = 0.15", "TopChip = 5E-05");
  text = Edit(text, "Height = 0.3", "Height = 2");
  text = Edit(text, "OutputObj = \"tetrahedron.obj\"", "OutputObj = 'piece.obj'  # literal string");
  const TetraGenObject asset = std::get<TetraGenObject>(ParseToolAsset(text, SOURCE));
  EXPECT_EQ(asset.BotChip, 0.25f);
  EXPECT_EQ(asset.TopChip, 5e-05f);
  EXPECT_EQ(asset.Height, 2.0f);
  EXPECT_EQ(asset.OutputObj, "piece.obj");

  // The edit comes first and the conversion last, so the edited header also ends in '\r'.
  // BaseScale can only be found if the quoted, padded header still means [Scale].
  const std::string board = WithCrLf(Edit(BoardText(), "[Scale]", "[ \"Scale\" ]  # same section"));
  EXPECT_EQ(std::get<BoardGenObject>(ParseToolAsset(board, SOURCE)).BaseScale, 1.0f);
}

// 0 is the least a height or a share takes, written with a sign or not.
TEST(ToolAssetTest, HeightsAndSharesMayBeZero) {
  std::string text = Edit(PieceText(), "Height = 0.3", "Height = -0");
  text = Edit(text, "BotHeightPercent = 0.25", "BotHeightPercent = 0");
  const TetraGenObject piece = std::get<TetraGenObject>(ParseToolAsset(text, SOURCE));
  // -0 and 0 compare equal, so this holds whichever sign the reader keeps.
  EXPECT_EQ(piece.Height, 0.0f);
  EXPECT_EQ(piece.BotHeightPercent, 0.0f);
  const std::string board = Edit(BoardText(), "BotOutsideUvPercent = 0.15", "BotOutsideUvPercent = 0.0");
  EXPECT_EQ(std::get<BoardGenObject>(ParseToolAsset(board, SOURCE)).BotOutsideUvPercent, 0.0f);
}

// One edit to a default text and the refusal it must cause. `board` picks the board text when true
// and the piece text when false.
struct BadCase {
  const char* name;
  bool board;
  std::string from, to;  // the edit that spoils the default text
  // A fragment that may stand anywhere in the error, so a row can quote just the telling part.
  std::string message;
  bool onLine = true;  // the message names the line `to` ends on
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadAssetTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadAssetTest, IsRefusedWithAMessageNamingTheProblem) {
  const BadCase& c = GetParam();
  const std::string text = Edit(c.board ? BoardText() : PieceText(), c.from, c.to);
  try {
    ParseToolAsset(text, SOURCE);
    // Reached only if nothing was thrown. An exception other than ToolError passes the handler
    // below and is reported by GoogleTest as a failure.
    ADD_FAILURE() << "accepted:\n" << text;
  } catch (const ToolError& e) {
    const std::string where = c.onLine ? SOURCE + ":" + std::to_string(LastLineOf(text, c.to)) + ": " : SOURCE + ": ";
    // rfind with position 0 matches only at the very start of the message.
    EXPECT_EQ(std::string(e.what()).rfind(where, 0), 0u) << e.what() << "\nexpected to start with " << where;
    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
  }
}

// Shared by the rows whose value is not taken as a number, including 1e39, which is written
// correctly but exceeds the largest float, about 3.4E+38.
const std::string NUMBER_HINT = "is not a number";

// The lambda turns each name into part of a test name, so names must be unique and hold only
// letters, digits and underscores. Where `to` spans two lines, as in FieldTwice, the error must
// name the second: the repeat is at fault, not the first entry. The literal "\xC2\x9B" "2J" is
// split because a hexadecimal escape takes as many hex digits as follow and would swallow the 2.
INSTANTIATE_TEST_SUITE_P(
    Asset, BadAssetTest,
    ::testing::Values(
        BadCase{"UnknownField", true, "UvScale = 1", "UvScale = 1\nColour = 1", "unknown field Colour in [Scale]"},
        BadCase{"FieldInTheWrongSection", true, "BotInsideChip = 0.15", "BaseScale = 0.15",
                "BaseScale belongs in [Scale], not in [Bot Inside Ring]"},
        BadCase{"BoardFieldInAPiece", false, "Height = 0.3", "BotInsideChip = 0.3",
                "unknown field BotInsideChip in the top of the file"},
        BadCase{"Word", true, "BaseScale = 1", "BaseScale = one", NUMBER_HINT},
        BadCase{"CommaDecimal", true, "BaseScale = 1", "BaseScale = 0,5", NUMBER_HINT},
        BadCase{"Infinity", false, "Height = 0.3", "Height = inf", NUMBER_HINT},
        BadCase{"NaN", false, "Height = 0.3", "Height = nan", NUMBER_HINT},
        BadCase{"BeyondFloat", false, "Height = 0.3", "Height = 1e39", NUMBER_HINT},
        BadCase{"NearerZeroThanAFloat", false, "Height = 0.3", "Height = 4.9e-324",
                "Height = 4.9e-324 is too near 0 for a 32-bit float (the nearest it has is 0, and the smallest above "
                "0 is 1E-45); write 0"},
        // 0 would be refused in turn.
        BadCase{"ScaleNearerZeroThanAFloat", true, "BaseScale = 1", "BaseScale = 1e-50",
                "BaseScale = 1e-50 is too near 0 for a 32-bit float (the nearest it has is 0, and the smallest above "
                "0 is 1E-45); give 1E-45 or more, since it must be above 0"},
        BadCase{"Hexadecimal", false, "Height = 0.3", "Height = 0x10", NUMBER_HINT},
        BadCase{"BarePoint", false, "Height = 0.3", "Height = 1.", NUMBER_HINT},
        BadCase{"Underscores", false, "Height = 0.3", "Height = 1_000", NUMBER_HINT},
        BadCase{"TwoNumbers", false, "Height = 0.3", "Height = 1 2", NUMBER_HINT},
        // Values that make no model anyone wants.
        BadCase{"NegativeHeight", false, "Height = 0.3", "Height = -0.3", "Height = -0.3 is below 0; give 0 or more"},
        BadCase{"NegativeRingHeight", true, "BotInsideHeight = 0.15", "BotInsideHeight = -0.15",
                "BotInsideHeight = -0.15 is below 0"},
        BadCase{"NegativeHeightPercent", false, "TopHeightPercent = 0.7", "TopHeightPercent = -0.7",
                "TopHeightPercent = -0.7 is below 0"},
        BadCase{"NegativeUvPercent", true, "TopOutsideUvPercent = 0.15", "TopOutsideUvPercent = -1E-05",
                "TopOutsideUvPercent = -1E-05 is below 0"},
        BadCase{"ZeroBoardScale", true, "BaseScale = 1", "BaseScale = 0",
                "BaseScale = 0 must be above 0 (0 folds the model into a point"},
        BadCase{"ZeroPieceScale", false, "BaseScale = 1", "BaseScale = -0", "BaseScale = -0 must be above 0"},
        BadCase{"NegativePieceScale", false, "BaseScale = 1", "BaseScale = -2", "BaseScale = -2 must be above 0"},
        BadCase{"NumberAsString", true, "BaseScale = 1", "BaseScale = \"1\"", "must be a number, not a string"},
        BadCase{"NameNotQuoted", true, "OutputObj = \"board.obj\"", "OutputObj = board.obj", "must be a quoted string"},
        BadCase{"MissingValue", false, "Height = 0.3", "Height =  # later", "Height has no value"},
        BadCase{"MissingField", true, "UvScale = 1\n", "", "missing UvScale in [Scale]", false},
        BadCase{"MissingPieceFields", false, "BotChip = 0.15\nTopChip = 0.15\n", "",
                "missing BotChip in the top of the file, TopChip in the top of the file", false},
        BadCase{"FieldTwice", true, "UvScale = 1", "UvScale = 1\nUvScale = 2", "UvScale is given twice"},
        BadCase{"SectionTwice", true, "[Scale]", "[Scale]\n[Scale]", "section [Scale] appears twice"},
        BadCase{"UnknownSection", true, "[Scale]", "[\"Side Ring\"]", "unknown section [Side Ring]"},
        BadCase{"SectionInAPiece", false, "OutputObj = \"tetrahedron.obj\"", "OutputObj = \"tetrahedron.obj\"\n[Scale]",
                "unknown section [Scale]"},
        BadCase{"SectionNameNotQuoted", true, "[\"Top Inside Ring\"]", "[Top Inside Ring]", "must be quoted"},
        BadCase{"SectionNotClosed", true, "[Scale]", "[Scale", "missing its ']'"},
        BadCase{"NoKind", true, "Asset = \"BoardGen\"\n", "", "missing Asset = \"BoardGen\" or \"TetraGen\"", false},
        BadCase{"UnknownKind", true, "Asset = \"BoardGen\"", "Asset = \"Board\"", "Asset must be"},
        BadCase{"StringNotClosed", true, "\"board.obj\"", "\"board.obj", "not closed"},
        BadCase{"UnknownEscape", true, "\"board.obj\"", "\"board\\n.obj\"", "only the escapes"},
        BadCase{"TextAfterTheString", true, "\"board.obj\"", "\"board.obj\" obj", "unexpected"},
        BadCase{"NotAnAssignment", false, "Height = 0.3", "Height 0.3", "expected Field = value"},
        BadCase{"ControlCharacter", false, "Height = 0.3", "Height = 0.3\x01", "control character"},
        // What the file holds reaches the terminal escaped: bytes that are
        // not UTF-8, C1 controls, and marks that reorder the text.
        BadCase{"KeyNotUtf8", false, "Height = 0.3", "-\x92 = 1", "'-\\x92' is not a field name"},
        BadCase{"NumberNotUtf8", false, "Height = 0.3", "Height = 1\x92", "Height = '1\\x92' is not a number"},
        BadCase{"SectionWithDirectionMark", true, "[Scale]", "[\"Side\xE2\x80\xAERing\"]",
                "unknown section 'Side\\u202eRing'"},
        BadCase{"C1AfterTheString", true, "\"board.obj\"", "\"board.obj\" \xC2\x9B" "2J", "unexpected '\\u009b2J'"},
        BadCase{"LineNotUtf8", false, "Height = 0.3", "Height\xFF 0.3", "got 'Height\\xff 0.3'"}),
    [](const auto& p) { return std::string(p.param.name); });

class AssetFileTest : public ::testing::Test {
 protected:
  // Inside zorvane, a plain `testing::` finds the project's own helper namespace; GoogleTest's
  // needs the leading `::`, as in the base class above. GoogleTest builds a new fixture object for
  // each test, so this member is not shared between tests.
  testing::TestFolder dir_;
};

TEST_F(AssetFileTest, FilesThatAreNotAssetsAreRefused) {
  const std::filesystem::path big = dir_.path() / "big.toml";
  // The added run of '#' is just a comment, so the text would still parse and size alone is left
  // as the reason to refuse it.
  testing::WriteFile(big, PieceText() + std::string(100000, '#'));
  // The second row passes the folder itself: a path that exists but is not a file, unlike the
  // first.
  const struct {
    std::filesystem::path path;
    const char* message;
  } cases[] = {
      {dir_.path() / "missing.toml", "no such file"},
      {dir_.path(), "not a file"},
      {big, "too large"},
  };
  for (const auto& c : cases) {
    try {
      LoadToolAsset(c.path);
      // Doesn't end the loop, so the remaining paths are still tried.
      ADD_FAILURE() << "read " << c.path;
    } catch (const ToolError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The message must also hold the path as it was passed in, so the user can tell which file
      // was refused.
      EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zorvane
