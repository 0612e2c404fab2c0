// What a PL852 screen cell looks like in Unicode. Above 0x1F it is the code
// page's character; the control bytes 0x01..0x1F and 0x7F, which the
// classic screen shows as symbols (arrows, triangles, faces), are given
// those symbols here, because screens use them as marks (0x18 and 0x19 as
// scroll arrows, 0x10 and 0x11 as pointers). 0x00 shows as a blank.
//
// Used by the screen dump and the terminal back end. Pure; thread-safe.
#pragma once

#include <string>

namespace gm::console {

char32_t screenGlyph(unsigned char byte);
// The glyph as UTF-8, appended to `out`.
void appendGlyphUtf8(std::string& out, unsigned char byte);

}  // namespace gm::console
