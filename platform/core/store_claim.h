// Only one game plays on one store at a time.
//
// A game that starts while another plays on its storage looks at what is
// stored but changes nothing there, and says so on the screen, offering to
// play here. Played here, it asks the other game to let go: that one saves,
// stops writing (it goes on in memory and may ask back), and lets go; this
// one reads the storage afresh and starts the scene it shows again, so the
// scene shows what the other game left.
//
// The back end brings the lock (StoreLock): a lock file beside the desktop's
// store, the page's Web Locks in a browser. Everything here runs on the
// game's thread; the lock's events arrive there too.
#pragma once

#include <memory>
#include <string>

#include "platform/core/claimed_store.h"
#include "platform/core/event.h"

namespace zorvane {

class SceneManager;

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

// One store's lock, shared with every other game on the machine or in the
// browser that plays on the same storage.
class StoreLock {
 public:
  virtual ~StoreLock() = default;
  // Whether this game holds the lock now, taking it if it is free.
  virtual bool TryHold() = 0;
  // Tells the game that holds the lock that this one wants it.
  virtual void AskHolderToLetGo() = 0;
  // Gives the lock up; another game may take it at once.
  virtual void LetGo() = 0;
  // The storage, for the log.
  virtual std::string Name() const = 0;

  // Another game asked for the lock this game holds.
  Event<> OnAskedToLetGo;
  // The lock may have come free: worth another TryHold.
  Event<> OnMayBeFree;
};

// How the back end opens the storage: for play (read afresh, written from
// then on), and for a look that never writes to it.
class StoreOpener {
 public:
  virtual ~StoreOpener() = default;
  virtual std::unique_ptr<PreferenceStore> OpenForPlay() = 0;
  virtual std::unique_ptr<PreferenceStore> OpenForLook() = 0;
};

// Who plays on the store, as the screen shows it.
class StoreClaim {
 public:
  // A store that is the game's alone: it always plays, and Play here does nothing.
  StoreClaim() = default;
  // A store shared with other games through `lock`. All four are the
  // caller's and outlive the claim; `scenes` is the one whose active scene
  // starts again once the storage has been read afresh.
  StoreClaim(ClaimedStore& store, StoreLock& lock, StoreOpener& opener, SceneManager& scenes);
  ~StoreClaim();
  StoreClaim(const StoreClaim&) = delete;
  StoreClaim& operator=(const StoreClaim&) = delete;

  ClaimState State() const { return state_; }
  // Takes the store, or looks at it if another game has it.
  void Begin();
  // The player's "Play here".
  void PlayHere();
  bool HoldsLock() const { return holds_; }

  // Raised whenever State() changes.
  Event<> OnStateChanged;

 private:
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
  StoreLock* lock_ = nullptr;
  StoreOpener* opener_ = nullptr;
  SceneManager* scenes_ = nullptr;
  bool holds_ = false;
  // The storage read afresh, put in place when the scene that starts again
  // arrives: the scene that leaves never writes its view over it.
  std::unique_ptr<PreferenceStore> arriving_;
  Subscription asked_, mayBeFree_, writtenElsewhere_, sceneArriving_;
};

}  // namespace zorvane
