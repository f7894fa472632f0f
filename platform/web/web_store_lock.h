// The page's storage as the game shares it with its other pages: the
// browser's lock on it (web_store_claim.js), which one page holds at a time
// while the others look until their player asks, and the ways it is opened:
// the items under the game's prefix, or a copy of them in memory for a look.
#pragma once

#include <memory>
#include <string>

#include "platform/core/store_claim.h"

namespace zorvane {

class WebStoreLock : public SharedStorage {
 public:
  // The page has settled who holds the lock before the program starts.
  WebStoreLock();
  ~WebStoreLock() override;
  WebStoreLock(const WebStoreLock&) = delete;
  WebStoreLock& operator=(const WebStoreLock&) = delete;

  // The page takes the lock from the page that holds it (the browser tells
  // that one at once); it comes a moment later, when the claim is told.
  bool TryHold() override;
  void AskHolderToLetGo() override;
  void LetGo() override;
  std::string Name() const override { return "storage"; }
  std::unique_ptr<PreferenceStore> OpenForPlay() override;
  std::unique_ptr<PreferenceStore> OpenForLook() override;
  std::unique_ptr<PreferenceStore> KeepInMemory(const PreferenceStore& current) override;

  // From the page: 1, another page took the store from this one (which lets
  // it go as though asked); 2, the store came to this page.
  void Heard(int what);
};

}  // namespace zorvane
