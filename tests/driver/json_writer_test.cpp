// The dumps' JSON writer: nesting and commas, string escaping, and number forms that read back exactly.
#include "app/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/driver/comma_locale.h"
#include "tests/driver/json_reader.h"

namespace zorvane {
namespace {

using testing::Json;
using testing::JsonReader;
using namespace std::string_literals;

// Checks the writer first by the exact text it makes, then in several tests by parsing that text
// with JsonReader, so both a changed spelling and invalid JSON show up. Strings go through Quoted,
// which yields one bare JSON string without a JsonWriter, while nesting and numbers go through a
// new JsonWriter for each document. The expected texts are compact, with no spaces after commas or
// colons.
std::string Quoted(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

TEST(JsonWriter, NestsObjectsAndArraysWithCommasInTheirPlaces) {
  JsonWriter w;
  w.BeginObject();
  w.Key("b").Int(1);
  w.Key("a").BeginArray();
  // An empty container still counts as an element of the one around it: after [] closes, {} needs
  // a comma before it, though nothing was written inside [].
  w.BeginArray();
  w.EndArray();
  w.BeginObject();
  w.EndObject();
  w.Null();
  w.Bool(true);
  w.EndArray();
  w.Key("empty").BeginObject();
  w.EndObject();
  w.Key("v").Vec(glm::vec3(1, -2.5f, 0));
  w.EndObject();
  EXPECT_EQ(w.Text(), R"({"b":1,"a":[[],{},null,true],"empty":{},"v":[1,-2.5,0]})");
  // Keys stay in the order written, not sorted.
  const auto parsed = JsonReader::Parse(w.Text());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Keys(), (std::vector<std::string>{"b", "a", "empty", "v"}));
}

TEST(JsonWriter, EscapesStrings) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"plain", R"("plain")"},
      {"", R"("")"},
      {"quote \" backslash \\ slash /", R"("quote \" backslash \\ slash /")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {"nul \0 bell \x07 unit \x1f del \x7f"s, R"("nul \u0000 bell \u0007 unit \u001f del \u007f")"},
      // Well-formed UTF-8 passes through as it is.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2\""},
      // Bytes that are not: a stray continuation, a truncated sequence, an
      // overlong form, a surrogate, a code point past U+10FFFF, 0xFF.
      {"a\x80z", R"("a\ufffdz")"},
      {"a\xe2\x82", R"("a\ufffd\ufffd")"},
      {"\xc0\xaf", R"("\ufffd\ufffd")"},
      {"\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"\xff", R"("\ufffd")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(Quoted(c.in), c.out);
    // Whatever went in, what comes out is valid JSON.
    EXPECT_TRUE(JsonReader::Parse(Quoted(c.in)));
  }
}

TEST(JsonWriter, EscapedStringsReadBackUnchanged) {
  std::string all;
  // NUL is left out; the other 127 ASCII characters cover the quote, the backslash and the control
  // characters.
  for (int c = 1; c < 0x80; ++c) all += static_cast<char>(c);
  all += "\xc3\xa9\xe2\x82\xac";
  const auto parsed = JsonReader::Parse(Quoted(all));
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Str(), all);
}

TEST(JsonWriter, NumbersAreShortestAndReadBackExactly) {
  struct Case {
    double value;
    std::string text;
  };
  const Case doubles[] = {
      {0, "0"},
      {-0.0, "-0"},
      {2, "2"},
      {0.1, "0.1"},
      {1.0 / 3, "0.3333333333333333"},
      {1e21, "1e+21"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::nan(""), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : doubles) {
    JsonWriter w;
    w.Number(c.value);
    // The text is what guards the sign of -0: the comparison after parsing can't, as -0.0 == 0.0.
    EXPECT_EQ(w.Text(), c.text);
    const auto parsed = JsonReader::Parse(w.Text());
    ASSERT_TRUE(parsed) << w.Text();
    // JSON has no form for NaN or the infinities, so null stands for them and the value is lost.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(parsed->Number(), c.value);
    } else {
      EXPECT_TRUE(parsed->IsNull());
    }
  }
  // Floats in their own shortest form: a slot at 0.1 reads "0.1", not 0.10000000149011612.
  const std::pair<float, std::string> floats[] = {
      {0.1f, "0.1"}, {-1.25f, "-1.25"}, {16777216.0f, "16777216"}, {std::numeric_limits<float>::quiet_NaN(), "null"}};
  for (const auto& [value, text] : floats) {
    JsonWriter w;
    w.Number(value);
    EXPECT_EQ(w.Text(), text);
  }
  JsonWriter w;
  w.BeginArray();
  // The integer limits are compared as text because a double can't hold UINT64_MAX: it would round
  // up to 18446744073709551616.
  w.Int(INT64_MIN);
  w.UInt(UINT64_MAX);
  w.EndArray();
  EXPECT_EQ(w.Text(), "[-9223372036854775808,18446744073709551615]");
}

TEST(JsonWriter, NumbersIgnoreTheLocale) {
  testing::CommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  JsonWriter w;
  w.BeginArray();
  // With a decimal comma this would come out as 1234,5, which still parses inside an array, as two
  // elements; only the exact text tells them apart.
  w.Number(1234.5);
  w.Number(0.25f);
  w.Int(1234567);
  w.EndArray();
  EXPECT_EQ(w.Text(), "[1234.5,0.25,1234567]");
}

}  // namespace
}  // namespace zorvane
