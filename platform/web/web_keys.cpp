// From the browser's key names to the desktop's.
#include "platform/web/web_keys.h"

#include <array>
#include <utility>

namespace zorvane {
namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Keys the browser names by word, by their desktop names.
constexpr std::array kNamedKeys{
    Pair{"Escape", "Escape"},       Pair{"Enter", "Return"},         Pair{"Tab", "Tab"},
    Pair{"Backspace", "Backspace"}, Pair{"Delete", "Delete"},        Pair{"ArrowLeft", "Left"},
    Pair{"ArrowRight", "Right"},    Pair{"ArrowUp", "Up"},           Pair{"ArrowDown", "Down"},
    Pair{"Home", "Home"},           Pair{"End", "End"},              Pair{"PageUp", "PageUp"},
    Pair{"PageDown", "PageDown"},   Pair{"Insert", "Insert"},        Pair{"CapsLock", "CapsLock"},
    Pair{"F1", "F1"},               Pair{"F2", "F2"},                Pair{"F3", "F3"},
    Pair{"F4", "F4"},               Pair{"F5", "F5"},                Pair{"F6", "F6"},
    Pair{"F7", "F7"},               Pair{"F8", "F8"},                Pair{"F9", "F9"},
    Pair{"F10", "F10"},             Pair{"F11", "F11"},              Pair{"F12", "F12"},
};

// Keys named by where they sit: the modifiers (left and right apart) and
// the keypad's Enter, which the browser calls Enter too.
constexpr std::array kPlacedKeys{
    Pair{"ShiftLeft", "Left Shift"}, Pair{"ShiftRight", "Right Shift"}, Pair{"ControlLeft", "Left Ctrl"},
    Pair{"ControlRight", "Right Ctrl"}, Pair{"AltLeft", "Left Alt"},    Pair{"AltRight", "Right Alt"},
    Pair{"MetaLeft", "Left GUI"},    Pair{"MetaRight", "Right GUI"},     Pair{"NumpadEnter", "Keypad Enter"},
};

// The unshifted symbol of each symbol key, as a US keyboard has it: what a
// Shift-typed symbol falls back to when only its place is known.
constexpr std::array kSymbolKeys{
    Pair{"Minus", "-"},        Pair{"Equal", "="},     Pair{"BracketLeft", "["}, Pair{"BracketRight", "]"},
    Pair{"Backslash", "\\"},   Pair{"Semicolon", ";"}, Pair{"Quote", "'"},       Pair{"Backquote", "`"},
    Pair{"Comma", ","},        Pair{"Period", "."},    Pair{"Slash", "/"},       Pair{"Space", "Space"},
};

template <size_t N>
std::string_view Find(const std::array<Pair, N>& table, std::string_view from) {
  for (const Pair& p : table)
    if (p.first == from) return p.second;
  return {};
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string DomKeyName(std::string_view key, std::string_view code, bool shift) {
  if (std::string_view placed = Find(kPlacedKeys, code); !placed.empty()) return std::string(placed);
  if (std::string_view named = Find(kNamedKeys, key); !named.empty()) return std::string(named);
  if (key == " ") return "Space";
  if (key.size() == 1 && IsAsciiLetter(key[0])) {
    const char c = key[0];
    return std::string(1, c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  // Digits and symbols: typed as they are, but Shift's symbol is named by
  // its key, as the desktop does ("?" is "/" with Shift held).
  if (shift && code.size() == 6 && code.substr(0, 5) == "Digit") return std::string(code.substr(5));
  if (shift) {
    if (std::string_view unshifted = Find(kSymbolKeys, code); !unshifted.empty()) return std::string(unshifted);
  }
  // One printable character of any script: its own name (a layout's own
  // letters, a symbol without Shift).
  const bool oneCharacter = !key.empty() && key.size() <= 4 && key != "Dead" && key != "Unidentified" &&
                            (key.size() == 1 ? static_cast<unsigned char>(key[0]) > 0x20 && key[0] != 0x7f
                                             : (static_cast<unsigned char>(key[0]) & 0xc0) == 0xc0);
  if (oneCharacter) {
    // Only one code point counts: "Shift" or "Meta" is not a character.
    size_t points = 0;
    for (char c : key) points += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    if (points == 1) return std::string(key);
  }
  return {};
}

bool DomKeyTakenFromBrowser(std::string_view code, bool ctrl, bool alt, bool meta) {
  if (ctrl || alt || meta) return false;
  return code == "Tab" || code == "Space" || code == "ArrowLeft" || code == "ArrowRight" || code == "ArrowUp" ||
         code == "ArrowDown" || code == "Slash" || code == "Quote";
}

}  // namespace zorvane
