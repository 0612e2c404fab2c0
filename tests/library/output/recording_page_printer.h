// A page printer for tests: it records the drawing calls it receives (what
// print tokens become) and reports a fixed page of 66 rows by 80 columns;
// it may refuse every text after a number of them.
#pragma once

#include <string>
#include <vector>

#include "library/output/printer_object.h"

namespace gm::output {

// Stands in for a real page printer by turning drawing calls into short strings, so a test can
// compare what was drawn, and in which order, with a plain list. A token given to the inherited
// perform arrives here as calls to the overridden setters, which append to one shared list.
// Document start and end, positioning and finish leave no trace in it. The geometry answers are
// constants and do not react to width or font changes.
class RecordingPagePrinter final : public PagePrinter {
 public:
  // Grows for the life of the object; nothing here clears it. Comparisons are exact, so the
  // spelling of each entry, with no space after commas, is part of what tests rely on.
  std::vector<std::string> calls;
  // The default is the largest size_t, in practice no limit. With 2, two texts are recorded and
  // the third is refused.
  std::size_t textsTaken = static_cast<std::size_t>(-1);  // texts taken before it refuses

  PrinterKind kind() const override { return PrinterKind::Page; }
  bool startDocument(std::string_view) override { return true; }
  bool endDocument() override { return true; }
  bool textOut(std::string_view bytes) override {
    // Checked before the decrement, so the count stays at 0 and cannot wrap round to the largest
    // value. A refused text is not recorded.
    if (textsTaken == 0) return false;
    --textsTaken;
    calls.push_back("TextOut(" + std::string(bytes) + ")");
    return true;
  }
  // Moves are dropped and the row and column below stay 0, so text placement cannot be checked
  // through this class.
  void setPosition(int, int) override {}
  int row() const override { return 0; }
  int col() const override { return 0; }
  // Last indices counted from 0: 65 and 79 mean 66 rows and 80 columns. They must agree with
  // metrics(), where 792 / 12 = 66 and 480 / 6 = 80.
  int maxRow() const override { return 65; }
  int maxCol() const override { return 79; }
  int charset() const override { return charset::kEastEurope; }
  std::optional<Token> widthToken(int) const override { return std::nullopt; }
  std::string finish() override { return {}; }
  PageMetrics metrics() const override { return {6, 12, 72, 480, 792}; }
  void newLine() override { calls.push_back("NewLine"); }
  void newPage() override { calls.push_back("NewPage"); }
  void setFontWidth(int cpi) override { calls.push_back("Width(" + std::to_string(cpi) + ")"); }
  void setBold(int weight) override { calls.push_back("Bold(" + std::to_string(weight) + ")"); }
  void setDoubleWidth(bool on) override { calls.push_back(on ? "DoubleWidth(on)" : "DoubleWidth(off)"); }
  void setUnderline(bool on) override { calls.push_back(on ? "Underline(on)" : "Underline(off)"); }
  void setItalic(bool on) override { calls.push_back(on ? "Italic(on)" : "Italic(off)"); }
  void setSuperscript(bool on) override { calls.push_back(on ? "Super(on)" : "Super(off)"); }
  void setSubscript(bool on) override { calls.push_back(on ? "Sub(on)" : "Sub(off)"); }
  void setQuality(int dpi) override { calls.push_back("Quality(" + std::to_string(dpi) + ")"); }
  void setFontSize(int points, int cpi) override {
    calls.push_back("Size(" + std::to_string(points) + "," + std::to_string(cpi) + ")");
  }
  void setFillColour(int r, int g, int b) override {
    calls.push_back("Fill(" + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + ")");
  }
  void defaultFont() override { calls.push_back("DefaultFont"); }
};

}  // namespace gm::output
