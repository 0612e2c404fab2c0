// The text-file viewer (VIEWFILE, VIEWTXT): a framed window titled
// "Przeglądanie zbioru: " + name over the screen below the menu row, with a
// one-column browse over the file's lines (text_file_lines.h) shown from a
// horizontal offset.
//
// Keys: Esc ends; Left and Right move the offset by 10 (not below 1, and
// Right only while the offset is at most the current line's length - 10);
// Up, Down, PgUp, PgDn, Home, End and the wheel move as in every browse; F2
// asks for a text ("Szukanie": "Łańcuch ", " w przód", " rozróżniaj
// małe/duże") and finds the next (or previous) line holding it, showing
// "Przeszukano: " n on the way; F3 repeats the search (asking when there is
// no text yet). A miss says "Brak: " + text and leaves the position alone.
//
// Needs the current console; messages through the dialog port. The
// session's thread.
#pragma once

#include <string>

#include "platform/console/screen.h"

namespace gm::output {

// VIEWFILE: the viewer below the menu row.
void viewFile(const std::string& path);
// VIEWTXT: the viewer in the rectangle (the frame's inside).
void viewText(const std::string& path, const console::Rect& inside);

}  // namespace gm::output
