// The table of reported UI element names.
#include "app/ui_names.h"

#include <algorithm>
#include <iterator>

namespace zorvane {
namespace {

constexpr std::string_view kNames[] = {
    // The board screen: start overlay, base controls, settings panel.
    "StartButton", "ReferenceButton", "UndoButton", "RedoButton", "ShuffleButton", "SettingsButton", "SolveButton",
    "ResetButton", "CloseButton", "HideTrigger", "ShowTrigger", "BgmMenuItem", "SfxMenuItem", "TimerMenuItem",
    "HintMenuItem", "VfxMenuItem", "FpsMenuItem", "SymbolsMenuItem",
    // The timer, the records and the board choice.
    "ElapsedTimeText", "PersonalBestText", "Ao5Text", "Ao12Text", "HoldFill", "EasyButton", "HardButton", "BackButton",
    // The tutorial's line of text, and the list of keys.
    "TutorialText", "KeysHelp",
    // Another game on the store, and progress the store cannot keep.
    "OpenElsewhereText", "PlayHereButton", "StoreTroubleText"};

}  // namespace

std::span<const std::string_view> UiElementNames() { return kNames; }

bool IsUiElementName(std::string_view name) {
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

}  // namespace zorvane
