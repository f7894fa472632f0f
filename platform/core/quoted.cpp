// Quoting outside text for messages: one line, no terminal controls, every byte accounted for.
#include "platform/core/quoted.h"

#include <cstdint>

namespace zorvane {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendByte(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

void AppendCodePoint(std::string& out, uint32_t cp) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
}

// Characters that are valid and printable to a program, yet change what a
// terminal shows around them: a reader must see that they are there.
bool Invisible(uint32_t cp) {
  return (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x2069) || cp == 0xFEFF;
}

// The length of the well-formed UTF-8 sequence at `i` (overlong forms,
// surrogates and code points past U+10FFFF are not), or 0; sets `cp`.
size_t Utf8Length(std::string_view text, size_t i, uint32_t& cp) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (byte < (k == 1 ? lo : 0x80) || byte > (k == 1 ? hi : 0xBF)) return 0;
    cp = (cp << 6) | (byte & 0x3F);
  }
  return length;
}

}  // namespace

std::string Quoted(std::string_view text, size_t limit) {
  std::string out = "'";
  size_t i = 0;
  while (i < text.size() && i < limit) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      switch (byte) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '\'': out += "\\'"; break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            AppendByte(out, byte);
          } else {
            out += static_cast<char>(byte);
          }
      }
      ++i;
      continue;
    }
    uint32_t cp = 0;
    const size_t length = Utf8Length(text, i, cp);
    if (length == 0) {
      AppendByte(out, byte);
      ++i;
    } else {
      if (Invisible(cp)) {
        AppendCodePoint(out, cp);
      } else {
        out.append(text.substr(i, length));
      }
      i += length;
    }
  }
  out += '\'';
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string Printable(std::string_view text) {
  constexpr size_t LIMIT = 80;
  std::string out;
  for (const char c : text.substr(0, LIMIT)) {
    const auto byte = static_cast<unsigned char>(c);
    out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
  }
  if (text.size() > LIMIT) out += "...";
  return out;
}

}  // namespace zorvane
