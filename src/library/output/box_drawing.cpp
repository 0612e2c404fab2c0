#include "library/output/box_drawing.h"

namespace gm::output {
namespace {

constexpr Stroke N = Stroke::None;
constexpr Stroke S = Stroke::Single;
constexpr Stroke D = Stroke::Double;

struct Entry {
  unsigned char byte;
  BoxPiece piece;  // up, down, left, right
};

constexpr Entry kPieces[] = {
    {0xB3, {S, S, N, N}},  // │
    {0xB4, {S, S, S, N}},  // ┤
    {0xB9, {D, D, D, N}},  // ╣
    {0xBA, {D, D, N, N}},  // ║
    {0xBB, {N, D, D, N}},  // ╗
    {0xBC, {D, N, D, N}},  // ╝
    {0xBF, {N, S, S, N}},  // ┐
    {0xC0, {S, N, N, S}},  // └
    {0xC1, {S, N, S, S}},  // ┴
    {0xC2, {N, S, S, S}},  // ┬
    {0xC3, {S, S, N, S}},  // ├
    {0xC4, {N, N, S, S}},  // ─
    {0xC5, {S, S, S, S}},  // ┼
    {0xC8, {D, N, N, D}},  // ╚
    {0xC9, {N, D, N, D}},  // ╔
    {0xCA, {D, N, D, D}},  // ╩
    {0xCB, {N, D, D, D}},  // ╦
    {0xCC, {D, D, N, D}},  // ╠
    {0xCD, {N, N, D, D}},  // ═
    {0xCE, {D, D, D, D}},  // ╬
    {0xD9, {S, N, S, N}},  // ┘
    {0xDA, {N, S, N, S}},  // ┌
};

}  // namespace

std::optional<BoxPiece> boxPiece(unsigned char pl852) {
  for (const Entry& entry : kPieces)
    if (entry.byte == pl852) return entry.piece;
  return std::nullopt;
}

PieceLines pieceLines(const BoxPiece& piece, double horizontalGap, double verticalGap) {
  PieceLines out;
  const auto add = [&out](double x1, double y1, double x2, double y2) { out.lines[out.count++] = {x1, y1, x2, y2}; };
  constexpr double c = 0.5;
  const bool vertical = piece.up != Stroke::None || piece.down != Stroke::None;
  const bool horizontal = piece.left != Stroke::None || piece.right != Stroke::None;
  // One of the two lines of a double arm, `side` (+1 or -1) of the centre
  // line, running from the junction to the edge (`towards`, +1 or -1): it
  // stops short of the crossing arms where one lies on its side (the inner
  // corner) and reaches over to the far line of the crossing arm where none
  // does (the outer corner).
  const auto junctionEnd = [](bool crossing, bool armOnSide, double towards, double gap) {
    if (!crossing) return c;
    return armOnSide ? c + towards * gap : c - towards * gap;
  };
  // An arm running from the junction to the edge at `edge` (on the y axis
  // for a vertical arm, the x axis for a horizontal one).
  const auto arm = [&](Stroke stroke, double edge, bool upright) {
    const auto line = [&](double across, double from) {
      if (upright) {
        add(across, from, across, edge);
      } else {
        add(from, across, edge, across);
      }
    };
    if (stroke == Stroke::Single) line(c, c);
    if (stroke != Stroke::Double) return;
    const double towards = edge > c ? 1 : -1;
    for (const double side : {1.0, -1.0}) {
      const bool armOnSide = upright ? (side > 0 ? piece.right : piece.left) != Stroke::None
                                     : (side > 0 ? piece.up : piece.down) != Stroke::None;
      line(c + side * (upright ? verticalGap : horizontalGap),
           junctionEnd(upright ? horizontal : vertical, armOnSide, towards, upright ? horizontalGap : verticalGap));
    }
  };
  arm(piece.up, 1, true);
  arm(piece.down, 0, true);
  arm(piece.left, 0, false);
  arm(piece.right, 1, false);
  return out;
}

}  // namespace gm::output
