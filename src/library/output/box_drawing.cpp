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
  // A horizontal arm from the centre to x = edge.
  const auto horizontal = [&](Stroke stroke, double edge) {
    if (stroke == Stroke::Single) add(c, c, edge, c);
    if (stroke != Stroke::Double) return;
    const double from = edge < c ? c + verticalGap : c - verticalGap;
    add(from, c - horizontalGap, edge, c - horizontalGap);
    add(from, c + horizontalGap, edge, c + horizontalGap);
  };
  const auto vertical = [&](Stroke stroke, double edge) {
    if (stroke == Stroke::Single) add(c, c, c, edge);
    if (stroke != Stroke::Double) return;
    const double from = edge < c ? c + horizontalGap : c - horizontalGap;
    add(c - verticalGap, from, c - verticalGap, edge);
    add(c + verticalGap, from, c + verticalGap, edge);
  };
  vertical(piece.up, 1);
  vertical(piece.down, 0);
  horizontal(piece.left, 0);
  horizontal(piece.right, 1);
  return out;
}

}  // namespace gm::output
