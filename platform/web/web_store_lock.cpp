// Passing the page's word on the store's lock to the game, and the game's back.
#include "platform/web/web_store_lock.h"

#include "platform/core/claimed_store.h"
#include "platform/web/local_storage_items.h"

extern "C" {
// The page's side, in web_store_claim.js: 1 takes the store, 2 lets it go;
// then, or with 0 alone, whether this page holds it.
int zorvane_web_claim(int what);
void zorvane_web_claim_watch(void (*heard)(void*, int), void* userData);
}

namespace zorvane {
namespace {

void HeardFromPage(void* self, int what) { static_cast<WebStoreLock*>(self)->Heard(what); }

}  // namespace

WebStoreLock::WebStoreLock() { zorvane_web_claim_watch(&HeardFromPage, this); }

WebStoreLock::~WebStoreLock() { zorvane_web_claim_watch(nullptr, nullptr); }

bool WebStoreLock::TryHold() { return zorvane_web_claim(0) != 0; }

void WebStoreLock::AskHolderToLetGo() { zorvane_web_claim(1); }

void WebStoreLock::LetGo() { zorvane_web_claim(2); }

std::unique_ptr<PreferenceStore> WebStoreLock::OpenForPlay() {
  return OpenItemPreferenceStore(MakeLocalStorageItems());
}

// Through the vtable (the class is not final), so that the storage is read in one place.
std::unique_ptr<PreferenceStore> WebStoreLock::OpenForLook() { return CopyToMemory(*OpenForPlay()); }

std::unique_ptr<PreferenceStore> WebStoreLock::KeepInMemory(const PreferenceStore& current) {
  return CopyToMemory(current);
}

void WebStoreLock::Heard(int what) {
  if (what == 1) TellAsked();
  if (what == 2) TellMayBeFree();
}

}  // namespace zorvane
