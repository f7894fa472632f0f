// The sound player in the board scenes: wired to its sources and clips, the
// music started with the board and faded by its frame tick, a snap at every
// chain step, and the undo and redo sounds at the moment they are asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/audio_output.h"
#include "platform/core/audio_source.h"
#include "presentation/audio_script.h"
#include "presentation/sound_bank.h"
#include "tests/board/board_fixture.h"

namespace zorvane::testing {
namespace {

// A started board scene whose sounds are recorded; `regular` skips the
// first-run tutorial, so drags are recorded for undo.
class SoundBoard {
 public:
  explicit SoundBoard(const std::string& scene, bool regular = false) : scope_(recorder) {
    prefs_ = MakeMemoryPreferenceStore();
    if (regular) prefs_->SetInt(BoardScript::TUTORIAL_KEY, 1);
    run_ = std::make_unique<BoardRun>(scene, prefs_.get());
    // The board sees only the player's few calls; the tests read its sources.
    audio_ = dynamic_cast<AudioScript*>(board().AudioScript);
  }
  BoardRun& run() { return *run_; }
  BoardScript& board() { return run_->board(); }
  AudioScript& audio() { return *audio_; }
  AudioScript* audioOrNull() { return audio_; }
  std::vector<double> SnapTimes() const {
    std::vector<double> times;
    for (const AudioEvent& e : recorder.EventsOf(audio_->SfxAudioSource->Id()))
      if (e.kind == AudioEventKind::OneShot) times.push_back(e.time);
    return times;
  }
  std::vector<AudioEvent> EffectEvents(SfxType type) const { return recorder.EventsOf(audio_->SourceOf(type)->Id()); }

  RecordingAudioOutput recorder;

 private:
  ScopedAudioOutput scope_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<BoardRun> run_;
  AudioScript* audio_ = nullptr;
};

class BoardSound : public ::testing::TestWithParam<const char*> {};

TEST_P(BoardSound, TheSceneWiresEveryEffectTheSnapsAndTheMusic) {
  SoundBoard s(GetParam());
  AudioScript* audio = s.audioOrNull();
  ASSERT_NE(audio, nullptr);
  const SoundBank& bank = GameSoundBank();
  for (int32_t v = 1; v <= SFX_TYPE_COUNT; ++v) {
    const auto type = static_cast<SfxType>(v);
    AudioSource* source = audio->SourceOf(type);
    ASSERT_NE(source, nullptr) << SfxTypeName(type);
    EXPECT_EQ(source->Clip, bank.Effect(type));
    EXPECT_NE(source, audio->SfxAudioSource);
  }
  ASSERT_NE(audio->SnapClipGroup, nullptr);
  EXPECT_EQ(audio->SnapClipGroup->SfxGroupType, SfxGroupType::MoveSnap);
  EXPECT_GE(audio->SnapClipGroup->Clips.size(), 4u);
  ASSERT_NE(audio->BgmAudioSource, nullptr);
  EXPECT_EQ(audio->BgmAudioSource->Clip, bank.music);
  EXPECT_TRUE(audio->BgmAudioSource->Loop());
}

TEST_P(BoardSound, TheMusicStartsWithTheBoardAndTheFrameTickFadesItIn) {
  SoundBoard s(GetParam());
  AudioSource& music = *s.audio().BgmAudioSource;
  ASSERT_TRUE(music.IsPlaying());
  const std::vector<AudioEvent> started = s.recorder.EventsOf(music.Id());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].kind, AudioEventKind::Play);
  float previous = music.Volume();
  EXPECT_LT(previous, 0.5f);
  for (int i = 0; i < 90; ++i) {
    s.run().Frames(1);
    EXPECT_GE(music.Volume(), previous);
    previous = music.Volume();
  }
  EXPECT_GT(music.Volume(), 0.99f);
}

TEST_P(BoardSound, EveryStepSnapsButStepsInOneFrameSnapOnce) {
  SoundBoard s(GetParam());
  ChainScript& first = *s.board().Chains.front();
  ChainScript& last = *s.board().Chains.back();
  first.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  s.run().Frames(1);
  first.FullMoveCounterClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  last.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  const double t = s.run().rt().Now();
  const std::vector<double> snaps = s.SnapTimes();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_DOUBLE_EQ(snaps[1], t);
  // The haptic request is not limited: one per step.
  EXPECT_EQ(s.run().platform().Haptic().Entries().size(), 3u);
}

TEST_P(BoardSound, ATutorialDemonstrationSnapsATenthOfASecondAfterItsStep) {
  SoundBoard s(GetParam());
  const double stepped = s.run().rt().Now();
  s.board().Chains.front()->FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, true);
  EXPECT_TRUE(s.SnapTimes().empty());
  s.run().Frames(12);
  const std::vector<double> snaps = s.SnapTimes();
  ASSERT_EQ(snaps.size(), 1u);
  EXPECT_GE(snaps[0], stepped + 0.1 - 1e-9);
  EXPECT_LT(snaps[0], stepped + 0.1 + 1.0 / 60);
}

TEST_P(BoardSound, UndoAndRedoSoundAtOnceAndTheirStepsSnap) {
  SoundBoard s(GetParam(), true);
  ChainScript& chain = *s.board().Chains.front();
  s.board().MoveMade({&chain, 2});
  s.run().Frames(1);

  const double undone = s.run().rt().Now();
  s.board().Undo();
  // Heard when asked for, before the playback has moved a piece.
  const std::vector<AudioEvent> undo = s.EffectEvents(SfxType::Undo);
  ASSERT_EQ(undo.size(), 1u);
  EXPECT_EQ(undo[0].kind, AudioEventKind::Play);
  EXPECT_DOUBLE_EQ(undo[0].time, undone);
  s.run().Frames(60);
  EXPECT_EQ(s.SnapTimes().size(), 2u);  // the two steps played back

  const double redone = s.run().rt().Now();
  s.board().Redo();
  const std::vector<AudioEvent> redo = s.EffectEvents(SfxType::Redo);
  ASSERT_EQ(redo.size(), 1u);
  EXPECT_DOUBLE_EQ(redo[0].time, redone);
  s.run().Frames(60);
  EXPECT_EQ(s.SnapTimes().size(), 4u);
  EXPECT_EQ(s.EffectEvents(SfxType::Undo).size(), 1u);
}

TEST_P(BoardSound, WithEffectsOffStepsAndUndoAreSilentButStillFelt) {
  SoundBoard s(GetParam(), true);
  s.audio().ToggleSfx(false);
  ChainScript& chain = *s.board().Chains.front();
  chain.FullMoveClockwise(MoveExecutor::DEFAULT_MOVE_SPEED, false);
  s.board().MoveMade({&chain, 1});
  s.run().Frames(1);
  s.board().Undo();
  s.run().Frames(60);
  EXPECT_TRUE(s.SnapTimes().empty());
  EXPECT_TRUE(s.EffectEvents(SfxType::Undo).empty());
  EXPECT_EQ(s.run().platform().Haptic().Entries().size(), 2u);
}

// Nothing mixes where only the recorder listens, so nothing is synthesized:
// the plays are recorded all the same, and every clip still knows its length.
TEST_P(BoardSound, ARunThatOnlyRecordsMakesNoSamples) {
  SoundBoard s(GetParam(), true);
  ChainScript& chain = *s.board().Chains.front();
  s.board().MoveMade({&chain, 2});
  s.run().Frames(1);
  s.board().Undo();
  s.run().Frames(60);
  ASSERT_EQ(s.EffectEvents(SfxType::Undo).size(), 1u);
  ASSERT_EQ(s.SnapTimes().size(), 2u);
  ASSERT_TRUE(s.audio().BgmAudioSource->IsPlaying());
  for (const auto& clip : GameSoundBank().All()) {
    EXPECT_FALSE(clip->Made()) << clip->name;
    EXPECT_GT(clip->Frames(), 0u) << clip->name;
  }
}

INSTANTIATE_TEST_SUITE_P(BothBoards, BoardSound, ::testing::Values("EasyScene", "HardScene"));

}  // namespace
}  // namespace zorvane::testing
