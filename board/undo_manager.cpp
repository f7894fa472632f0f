// Undo and redo over the recorded drag moves.
#include "board/undo_manager.h"

#include "presentation/sound_player.h"

namespace zorvane {

UndoManager::UndoManager(const MoveExecutor& moveExecutor, SoundPlayer* audio)
    : executor(moveExecutor), audioScript(audio) {}

void UndoManager::RegisterMove(const Move& move) {
  // The two lists together never hold more than MAX_CAPACITY; RedoMoves is
  // cleared below, so only UndoMoves counts here.
  while (UndoMoves.size() >= MAX_CAPACITY) UndoMoves.pop_front();
  UndoMoves.push_back(move);
  RedoMoves.clear();
}

Move UndoManager::SwapMove(std::list<Move>& source, std::list<Move>& dest) {
  if (source.empty()) return {};
  const Move m = source.back();
  source.pop_back();
  dest.push_back(m.Reverse());
  return m.Reverse();
}

Sequence UndoManager::Play(const Move& m) {
  return executor.ExecuteMove(m, 0.05f, [this] { OnAnimationFinished.Raise(); }, false,
                              MoveExecutor::DEFAULT_MOVE_SPEED, false);
}

Sequence UndoManager::Undo() {
  if (audioScript) audioScript->PlaySfx(SfxType::Undo);
  return Play(SwapMove(UndoMoves, RedoMoves));
}

Sequence UndoManager::Redo() {
  if (audioScript) audioScript->PlaySfx(SfxType::Redo);
  return Play(SwapMove(RedoMoves, UndoMoves));
}

void UndoManager::Reset() {
  UndoMoves.clear();
  RedoMoves.clear();
}

}  // namespace zorvane
