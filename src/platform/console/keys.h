// Key and mouse event codes of the console, as the classic xBase INKEY()
// returns them: every handler, menu and form compares these numbers.
//
// Printable characters arrive as their PL852 byte (32..255). Ctrl+letter
// gives 1..26 (which is why Ctrl+S and Left share 19). Alt+letter codes are
// 256 plus the PC scan code of the letter. Function keys are zero or
// negative: F1 is 28, F2..F10 are -1..-9; Shift, Ctrl and Alt shift the
// F-key numbers by 10, 20 and 30. Mouse events are 1001..1015; the mouse
// position of the last event is kept by the keyboard (keyboard.h).
//
// Header only, constants only; safe to include anywhere.
#pragma once

namespace gm::console::key {

inline constexpr int None = 0;

inline constexpr int Enter = 13;
inline constexpr int Esc = 27;
inline constexpr int Tab = 9;
inline constexpr int ShiftTab = 271;
inline constexpr int CtrlTab = 404;
inline constexpr int Backspace = 8;
inline constexpr int CtrlBackspace = 127;
inline constexpr int Del = 7;
inline constexpr int CtrlDel = 403;
inline constexpr int Ins = 22;
inline constexpr int CtrlIns = 402;
inline constexpr int Home = 1;
inline constexpr int End = 6;
inline constexpr int PgUp = 18;
inline constexpr int PgDn = 3;
inline constexpr int Up = 5;
inline constexpr int Down = 24;
inline constexpr int Left = 19;
inline constexpr int Right = 4;
inline constexpr int CtrlLeft = 26;
inline constexpr int CtrlRight = 2;
inline constexpr int CtrlUp = 397;
inline constexpr int CtrlDown = 401;
inline constexpr int CtrlHome = 29;
inline constexpr int CtrlEnd = 23;
inline constexpr int CtrlPgUp = 31;
inline constexpr int CtrlPgDn = 30;
inline constexpr int CtrlEnter = 10;
inline constexpr int Space = 32;

inline constexpr int AltUp = 408;
inline constexpr int AltDown = 416;
inline constexpr int AltLeft = 411;
inline constexpr int AltRight = 413;
inline constexpr int AltHome = 407;
inline constexpr int AltEnd = 415;
inline constexpr int AltPgUp = 409;
inline constexpr int AltPgDn = 417;
inline constexpr int AltIns = 418;
inline constexpr int AltDel = 419;
inline constexpr int AltBackspace = 270;
inline constexpr int AltTab = 421;
inline constexpr int AltEnter = 284;
inline constexpr int AltEsc = 257;

// Ctrl+A .. Ctrl+Z.
constexpr int ctrl(char letter) { return (letter | 0x20) - 'a' + 1; }
inline constexpr int CtrlU = 21;
inline constexpr int CtrlW = 23;
inline constexpr int CtrlY = 25;

// Alt+A .. Alt+Z (256 + the letter's PC scan code: Alt+Q 272 .. Alt+M 306)
// and Alt+1 .. Alt+9, Alt+0 (376 .. 385); 0 for anything else.
constexpr int alt(char letterOrDigit) {
  constexpr const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr int firstScan[] = {16, 30, 44};
  const char c = static_cast<char>(letterOrDigit | 0x20);
  if (c >= '1' && c <= '9') return 376 + (c - '1');
  if (c == '0') return 385;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; rows[r][i] != 0; ++i)
      if (rows[r][i] == c) return 256 + firstScan[r] + i;
  return 0;
}
inline constexpr int AltS = 287;

// F1 .. F12, plain and with Shift, Ctrl or Alt; n from 1 to 12.
constexpr int f(int n) { return n == 1 ? 28 : n <= 10 ? -(n - 1) : -(n + 29); }
constexpr int shiftF(int n) { return n <= 10 ? -(n + 9) : -(n + 31); }
constexpr int ctrlF(int n) { return n <= 10 ? -(n + 19) : -(n + 33); }
constexpr int altF(int n) { return n <= 10 ? -(n + 29) : -(n + 35); }
inline constexpr int F1 = f(1);
inline constexpr int F10 = f(10);

// Mouse events.
inline constexpr int MouseMove = 1001;
inline constexpr int LeftDown = 1002;
inline constexpr int LeftUp = 1003;
inline constexpr int RightDown = 1004;
inline constexpr int RightUp = 1005;
inline constexpr int LeftDouble = 1006;
inline constexpr int RightDouble = 1007;
inline constexpr int MiddleDown = 1008;
inline constexpr int MiddleUp = 1009;
inline constexpr int MiddleDouble = 1010;
inline constexpr int MoveLeftDown = 1011;
inline constexpr int MoveRightDown = 1012;
inline constexpr int MoveMiddleDown = 1013;
inline constexpr int WheelForward = 1014;
inline constexpr int WheelBackward = 1015;

constexpr bool isMouse(int code) { return code >= MouseMove && code <= WheelBackward; }

}  // namespace gm::console::key
