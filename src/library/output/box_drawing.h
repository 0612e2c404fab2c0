// The box-drawing characters of PL852 (the 22 single and double frame
// pieces a report draws its tables with) as line pieces, for printers that
// draw pages: each piece is drawn with lines in its character cell, so no
// font with frame glyphs is needed and the frames join across cells.
//
// Pure functions over a static table; safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace gm::output {

enum class Stroke : std::uint8_t { None, Single, Double };

// The arms of a frame piece, from the cell's centre to its edges.
struct BoxPiece {
  Stroke up = Stroke::None;
  Stroke down = Stroke::None;
  Stroke left = Stroke::None;
  Stroke right = Stroke::None;
  friend bool operator==(const BoxPiece&, const BoxPiece&) = default;
};

// The piece of a PL852 byte; none for every byte that is not a frame piece.
std::optional<BoxPiece> boxPiece(unsigned char pl852);

// A straight line inside a cell, in units of the cell: x from 0 (left edge)
// to 1 (right edge), y from 0 (bottom) to 1 (top).
struct CellLine {
  double x1, y1, x2, y2;
};

// The lines that draw a piece: a single arm is one line from the centre to
// its edge, a double arm two parallel lines either side of the centre line
// (`horizontalGap` of the cell's height away for a horizontal arm,
// `verticalGap` of its width for a vertical one), meeting the lines of the
// crossing arm in inner and outer corners.
struct PieceLines {
  std::array<CellLine, 8> lines{};
  int count = 0;
};
PieceLines pieceLines(const BoxPiece& piece, double horizontalGap, double verticalGap);

}  // namespace gm::output
