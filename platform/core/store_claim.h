// Only one game plays on one store at a time.
//
// A game that starts while another plays on its storage looks at what is
// stored but changes nothing there, and says so on the screen, offering to
// play here. Played here, it asks the other game to let go: that one saves,
// stops writing (it goes on in memory and may ask back), and lets go; this
// one reads the storage afresh and starts the scene it shows again, so the
// scene shows what the other game left.
//
// The back end brings the storage and its lock (SharedStorage): a lock file
// beside the desktop's store, the page's Web Locks in a browser. Everything
// here runs on the game's thread; the back end tells the claim there too.
#pragma once

#include <memory>
#include <string>

#include "platform/core/claimed_store.h"
#include "platform/core/event.h"

namespace zorvane {

class SceneManager;
class StoreClaim;

enum class ClaimState {
  // This game plays on the store.
  Playing,
  // Another game plays on it; this one has not asked for it.
  OpenElsewhere,
  // This game asked for it and waits for the other to let go.
  TakingOver,
  // Another game took the store from this one, or wrote to it behind this
  // one's back: what this game does from now on stays in memory.
  TakenOver,
};

const char* ClaimStateName(ClaimState state);

// The storage as the back end shares it with every other game on the
// machine or in the browser that plays on it: its lock, and the two ways of
// opening it, for play (read afresh, written from then on) and for a look
// that never writes to it.
class SharedStorage {
 public:
  virtual ~SharedStorage() = default;
  // Whether this game holds the lock now, taking it if it is free.
  virtual bool TryHold() = 0;
  // Tells the game that holds the lock that this one wants it.
  virtual void AskHolderToLetGo() = 0;
  // Gives the lock up; another game may take it at once.
  virtual void LetGo() = 0;
  // The storage, for the log.
  virtual std::string Name() const = 0;
  virtual std::unique_ptr<PreferenceStore> OpenForPlay() = 0;
  virtual std::unique_ptr<PreferenceStore> OpenForLook() = 0;
  // What this game goes on with once another has taken the storage from it:
  // what it had (`current`, just finished), in a store that writes nothing.
  virtual std::unique_ptr<PreferenceStore> KeepInMemory(const PreferenceStore& current) = 0;

  // The back end's word to the claim on this storage, on the game's thread:
  // another game asked for the lock this game holds; the lock may have come
  // free (worth another TryHold).
  void TellAsked();
  void TellMayBeFree();

 private:
  friend class StoreClaim;
  StoreClaim* claim_ = nullptr;
};

// Who plays on the store, as the screen shows it.
class StoreClaim {
 public:
  // Until shared, the store is the game's alone: it always plays, and Play
  // here does nothing.
  StoreClaim() = default;
  ~StoreClaim() { Unshare(); }
  StoreClaim(const StoreClaim&) = delete;
  StoreClaim& operator=(const StoreClaim&) = delete;

  ClaimState State() const { return state_; }
  // From now on `store` is shared with other games through `storage`; `scenes`
  // is the one whose active scene starts again once the storage has been read
  // afresh. All three stay the caller's, and live until Unshare. Once, before Begin.
  void Share(ClaimedStore& store, SharedStorage& storage, SceneManager& scenes);
  void Unshare();
  // Once shared: takes the store, or looks at it if another game has it.
  void Begin();
  // The player's "Play here".
  void PlayHere();
  bool HoldsLock() const { return holds_; }

  // Raised whenever State() changes.
  Event<> OnStateChanged;

 private:
  friend class SharedStorage;
  void SetState(ClaimState state);
  // Out of line, as every way but the one a game that plays alone takes: the
  // browser downloads what its first frame runs before that frame.
  [[gnu::noinline]] void Look();
  void AskedToLetGo();
  void MayBeFree();
  void WrittenElsewhere();
  void ReadAfresh();
  void SceneArriving();

  ClaimState state_ = ClaimState::Playing;
  ClaimedStore* store_ = nullptr;
  SharedStorage* lock_ = nullptr;
  SceneManager* scenes_ = nullptr;
  bool holds_ = false;
  // The storage read afresh, put in place when the scene that starts again
  // arrives: the scene that leaves never writes its view over it.
  std::unique_ptr<PreferenceStore> arriving_;
  Subscription writtenElsewhere_, sceneArriving_;
};

}  // namespace zorvane
