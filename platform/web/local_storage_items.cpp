// localStorage through small JavaScript calls: every one may throw (storage
// switched off, a private window, a full quota), which reads as a refusal.
#include "platform/web/local_storage_items.h"

#include <emscripten.h>

#include <optional>
#include <string>

namespace zorvane {
namespace {

// The texts a call found wait on the JavaScript side until they are copied
// into the buffer the game makes for them.
EM_JS(int, zv_storage_list, (const char* prefix), {
  try {
    var p = UTF8ToString(prefix);
    var store = window.localStorage;
    var found = [];
    for (var i = 0; i < store.length; i++) {
      var name = store.key(i);
      // lastIndexOf with a start of 0 can match only at the front, so this is a prefix test. Name
      // and text go in side by side, so the count returned is twice the number of items.
      if (name !== null && name.lastIndexOf(p, 0) === 0) found.push(name, store.getItem(name));
    }
    Module.zvStorageTexts = found;
    return found.length;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, zv_storage_get, (const char* name), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(name));
    // An absent item is an answer, not a refusal, so it gets its own code apart from the -2 below;
    // an empty text still counts as found.
    if (text === null) return -1;
    Module.zvStorageTexts = [text];
    return 1;
  } catch (e) {
    return -2;
  }
});

EM_JS(int, zv_storage_text_size, (int index), { return lengthBytesUTF8(Module.zvStorageTexts[index]); });

EM_JS(void, zv_storage_text_copy, (int index, char* buffer, int size), {
  stringToUTF8(Module.zvStorageTexts[index], buffer, size);
});

EM_JS(int, zv_storage_set, (const char* name, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, zv_storage_remove, (const char* name), {
  try {
    window.localStorage.removeItem(UTF8ToString(name));
    return 1;
  } catch (e) {
    return 0;
  }
});

// Copies out one text of the latest list or get, so it must run before the next such call replaces
// them. stringToUTF8 ends what it writes with a NUL within the given size, hence the extra byte: a
// text of 5 bytes needs a buffer of 6, then is cut back to 5.
std::string Text(int index) {
  const int size = zv_storage_text_size(index);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  zv_storage_text_copy(index, text.data(), size + 1);
  text.resize(static_cast<size_t>(size));
  return text;
}

class LocalStorageItems final : public TextItems {
 public:
  bool List(std::string_view prefix, std::vector<std::pair<std::string, std::string>>* items) override {
    const int count = zv_storage_list(std::string(prefix).c_str());
    if (count < 0) return false;
    // A count of 4 is two items: texts 0 and 1, then 2 and 3.
    for (int i = 0; i + 1 < count; i += 2) items->emplace_back(Text(i), Text(i + 1));
    return true;
  }

  bool Get(std::string_view name, std::optional<std::string>* text) override {
    const int found = zv_storage_get(std::string(name).c_str());
    if (found == -2) return false;
    *text = found == 1 ? std::optional<std::string>(Text(0)) : std::nullopt;
    return true;
  }

  // The views need not end in a NUL, which UTF8ToString relies on, so both are copied first.
  bool Set(std::string_view name, std::string_view text) override {
    return zv_storage_set(std::string(name).c_str(), std::string(text).c_str()) == 1;
  }

  // Removing an item that is not there throws nothing and so counts as done.
  bool Remove(std::string_view name) override { return zv_storage_remove(std::string(name).c_str()) == 1; }
};

}  // namespace

std::unique_ptr<TextItems> MakeLocalStorageItems() { return std::make_unique<LocalStorageItems>(); }

}  // namespace zorvane
