// Quoting outside text for messages: escapes, UTF-8 kept or refused, and the cut of long texts.
#include "platform/core/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane {
namespace {

TEST(Quoted, EscapesWhatWouldBreakTheLineOrReachTheTerminal) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const Case cases[] = {
      {"", "''"},
      {"0-1-2", "'0-1-2'"},
      {"two\nlines", "'two\\nlines'"},
      {"cr\r tab\t", "'cr\\r tab\\t'"},
      {std::string("nul\0byte", 8), "'nul\\x00byte'"},
      {"\x1b[31mred\x1b[0m", "'\\x1b[31mred\\x1b[0m'"},  // an escape sequence
      {"bell\a del\x7f", "'bell\\x07 del\\x7f'"},
      {"it's a \\ here", "'it\\'s a \\\\ here'"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2'"},  // kept
      {"\xc2\x9b" "2J", "'\\u009b2J'"},       // a C1 control: CSI on some terminals
      {"a\xe2\x80\xae" "b", "'a\\u202eb'"},   // right-to-left override
      {"\xe2\x80\xa8", "'\\u2028'"},          // line separator
      {"\xef\xbb\xbfhi", "'\\ufeffhi'"},      // byte-order mark
      {"\xff\xfe", "'\\xff\\xfe'"},           // never UTF-8
      {"\xc3", "'\\xc3'"},                    // cut short at the end
      {"\xc3(", "'\\xc3('"},                  // a lead byte without its continuation
      {"\x80x", "'\\x80x'"},                  // a lone continuation byte
      {"\xc0\xaf", "'\\xc0\\xaf'"},           // overlong '/'
      {"\xe0\x80\xaf", "'\\xe0\\x80\\xaf'"},  // overlong in three bytes
      {"\xed\xa0\x80", "'\\xed\\xa0\\x80'"},  // a surrogate
      {"\xf4\x90\x80\x80", "'\\xf4\\x90\\x80\\x80'"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    EXPECT_EQ(Quoted(c.text), c.quoted);
  }
}

TEST(Quoted, ALongTextIsCutAtACharacterAndSaysHowLongItWas) {
  EXPECT_EQ(Quoted(std::string(QUOTED_LIMIT, 'a')), "'" + std::string(QUOTED_LIMIT, 'a') + "'");
  EXPECT_EQ(Quoted(std::string(5000, 'a')), "'" + std::string(QUOTED_LIMIT, 'a') + "'... (5000 bytes)");
  EXPECT_EQ(Quoted("abcdef", 3), "'abc'... (6 bytes)");
  // A character that starts inside the limit is kept whole, never split.
  EXPECT_EQ(Quoted("ab\xc3\xa9z", 3), "'ab\xc3\xa9'... (5 bytes)");
  // The limit counts the text's own bytes, not their escapes.
  EXPECT_EQ(Quoted(std::string(4, '\0'), 2), "'\\x00\\x00'... (4 bytes)");
}

}  // namespace
}  // namespace zorvane
