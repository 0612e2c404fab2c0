// The screen kit's session state, kept per context: the eight colour slots
// the colour roles are built from, the menu row, the header texts of the
// frame, the progress spinner, the keystroke replay buffer of menus and the
// format block of reads.
//
// Reached through screenState() (a context extension, made on first use);
// the console itself is reached through console::currentConsole(). One
// thread per context, as the context is.
#pragma once

#include <array>
#include <string>

#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::screen {

inline constexpr int kColourSlots = 8;
using ColourSlots = std::array<std::string, kColourSlots>;

// Slots 1..8: normal, highlighted, current field, other fields, messages,
// help, active menu, inactive menu.
inline const ColourSlots kDefaultColourSlots = {"N+/W*", "B+/W*", "W+/N", "N/BG*", "B+/W", "B/GR*", "N/W", "B+/W"};

// What the header rows of the frame show; the session start fills them.
struct FrameHeader {
  std::string moduleLabel = "MAGAZYN";
  std::string dataSetName;  // row 1, after "Zestaw danych:"
  std::string branchName;   // row 1, after " Oddział:" (nothing when empty)
};

struct ScreenState {
  explicit ScreenState(xbase::Context&) {}
  ColourSlots colourSlots = kDefaultColourSlots;
  FrameHeader header;
  int menuRow = 2;
  int spinnerStep = 0;
  std::string replayKeys;  // SETKBUFFER: one key per vertical menu
  xbase::Value formatBlock;  // __SETFORMAT: run as every READMODAL starts
  std::string lastPickedDirectory;  // SZPERACZ: where the last file was chosen
};

inline ScreenState& screenState() { return xbase::context().extension<ScreenState>(); }

}  // namespace gm::screen
