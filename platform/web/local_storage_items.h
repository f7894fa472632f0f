// The page's localStorage as text items, for the preference store.
#pragma once

#include <memory>

#include "platform/web/item_prefs.h"

namespace zorvane {

std::unique_ptr<TextItems> MakeLocalStorageItems();

}  // namespace zorvane
