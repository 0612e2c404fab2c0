#include "warehouse/documents/exchange_pairs/pair_preview.h"

#include <cstdio>
#include <span>

#include "library/catalogue/text_utilities.h"
#include "library/output/output_chooser.h"
#include "library/output/report_object.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/cards/price_visibility.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr std::size_t kPageWidth = 120;

std::string number(double value, int width, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
  return text;
}

// A price or value of the pair, blank where prices are hidden from the
// user.
std::string amount(double value) { return cards::unlessHidden(number(value, 16, 2)); }

std::string date(xbase::Date d) { return d.empty() ? std::string("  .  .    ") : xbase::formatDate(d, "dd.mm.yyyy"); }

// Texts cut or padded to their columns, joined by a blank.
std::string columns(const std::vector<std::pair<std::string, std::size_t>>& cells) {
  std::string line;
  for (const auto& [text, width] : cells) line += padded(text.substr(0, width), width) + " ";
  return catalogue::rightTrimmed(line);
}

std::vector<std::string> headBlock(const ExternalHeader& h) {
  return {polish("Dostawca: ") + trimmed(h.contractor),
          polish("Dokument: ") + trimmed(h.kind) + h.sign.substr(0, 1) + " " + trimmed(h.number) + " z dn. " + date(h.date),
          polish("Nazwa: ") + trimmed(h.name1),
          "       " + trimmed(h.name2),
          "       " + trimmed(h.name3),
          polish("Wartość  :") + amount(h.value) + polish("   Kwota VAT:") + amount(h.vat),
          polish("Adres: ") + trimmed(h.postalCode) + " " + trimmed(h.town) + ", " + trimmed(h.street),
          "Tel." + trimmed(h.phone) + "  Tlx " + trimmed(h.email) + "  Fax " + trimmed(h.fax),
          "NIP:" + trimmed(h.nip) + "  Regon:" + trimmed(h.regon) + "  Pesel:" + trimmed(h.pesel),
          polish("Uwagi: ") + trimmed(h.remarks)};
}

std::vector<std::string> positionLines(const ExternalPosition& p) {
  return {columns({{p.position, 4},
                   {trimmed(p.index), 25},
                   {number(p.quantity, 16, 3), 16},
                   {amount(p.purchasePrice), 16},
                   {amount(p.value), 16},
                   {amount(p.vat), 16},
                   {amount(p.salePrice), 16}}),
          columns({{"", 4}, {trimmed(p.name), 40}, {trimmed(p.secondName), 40}, {trimmed(p.goodsKind), 25}}),
          columns({{"", 4},
                   {trimmed(p.remarks), 30},
                   {trimmed(p.shortName), 16},
                   {trimmed(p.pkwiu), 20},
                   {p.useBy.empty() ? std::string() : xbase::formatDate(p.useBy, "dd.mm.yy"), 8},
                   {trimmed(p.unit), 6},
                   {trimmed(p.taxCode), 3},
                   {number(p.taxRate, 6, 1), 6},
                   {trimmed(p.user), 2},
                   {trimmed(p.operation), 4}})};
}

std::vector<std::string> headings() {
  return {columns({{"Poz", 4},
                   {"Towar_do", 25},
                   {polish("           Ilość"), 16},
                   {"            Cena", 16},
                   {polish("         Wartość"), 16},
                   {polish("     Wartość VAT"), 16},
                   {"        Cena sp.", 16}}),
          columns({{"", 4}, {"Nazwa", 40}, {"", 40}, {"Rodzaj towaru", 25}}),
          columns({{"", 4},
                   {"Uwagi", 30},
                   {polish("Nazwa skrócona"), 16},
                   {"PKWiU", 20},
                   {polish("Dat.ważn."), 8},
                   {"J.m.", 6},
                   {"VAT", 3},
                   {" Stopa", 6},
                   {"Osoba", 2},
                   {"R.Op", 4}}),
          std::string(kPageWidth, '-')};
}

void printPair(const PairPreviewLines& lines) {
  output::ReportObject object([&](output::ReportObject& self, std::optional<std::size_t> item) {
    if (!item) return;
    const std::vector<std::string>& group = *item == 0 ? lines.head : lines.positions[*item - 1];
    for (const std::string& line : group) self.addLine(line);
  });
  object.name = polish("Dokument Zewnętrzny");
  object.setTitle(1, polish("Dokument Zewnętrzny"));
  object.execute(lines.positions.size() + 1);
}

// One screen: the header block and the position `n` (none without
// positions).
void drawScreen(console::Console& console, const PairContents& pair, std::size_t n) {
  const console::Attr attr = screen::roleAttr("C_S");
  console.screen().fill({3, 0, 23, 79}, ' ', attr);
  const ExternalHeader& h = pair.header;
  const std::vector<std::string> head = headBlock(h);
  for (int row = 4; row <= 12; ++row)
    console.screen().write(row, 1, head[static_cast<std::size_t>(row - 4)], attr);
  console.screen().write(12, 40, polish("Nr zlec: ") + trimmed(h.workOrder), attr);
  console.screen().write(13, 0, std::string(80, '-'), attr);
  console.screen().write(14, 30, polish(" P O Z Y C J E "), attr);
  if (n >= pair.positions.size()) return;
  const ExternalPosition& p = pair.positions[n];
  const auto at = [&](int row, int col, const std::string& label, const std::string& value) {
    console.screen().write(row, col, polish(label.c_str()) + value, attr);
  };
  at(15, 1, "Pozycja:     Sww:", p.position + "  " + trimmed(p.index));
  at(16, 1, "Nazwa:", trimmed(p.name) + " " + trimmed(p.secondName));
  at(17, 1, "Rodz.tow.", trimmed(p.goodsKind));
  at(17, 40, "Uwagi:", trimmed(p.remarks));
  at(18, 1, "Jm:", trimmed(p.unit));
  at(18, 20, "Ilość:   ", number(p.quantity, 16, 3));
  at(19, 1, "Cena:    ", amount(p.purchasePrice));
  at(19, 40, "Wartość: ", amount(p.value));
  at(20, 1, "Wart.VAT:", amount(p.vat));
  at(20, 40, "Cena  Sp:", amount(p.salePrice));
  at(21, 1, "PKWiU:", trimmed(p.pkwiu));
  at(21, 30, "Nazwa skrócona:", trimmed(p.shortName));
  at(21, 60, "Data ważności:", p.useBy.empty() ? std::string() : xbase::formatDate(p.useBy, "dd.mm.yy"));
  at(22, 1, "VAT:", trimmed(p.taxCode));
  at(22, 10, "Stopa:", number(p.taxRate, 6, 1));
  at(22, 24, "Osoba:", trimmed(p.user));
  at(22, 36, "Znacznik:", trimmed(p.marker));
  at(22, 50, "Rodz.Oper.:", trimmed(p.operation));
}

void showPair(const PairContents& pair) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const console::ScreenRegionGuard kept(console->screen(), console::Screen::kFull);
  std::size_t n = 0;
  for (;;) {
    drawScreen(*console, pair, n);
    console->refresh();
    const int key = console->keyboard().waitKey();
    if (key == console::key::Esc) return;
    if ((key == console::key::PgDn || key == console::key::Down) && n + 1 < pair.positions.size()) ++n;
    if ((key == console::key::PgUp || key == console::key::Up) && n > 0) --n;
  }
}

}  // namespace

PairPreviewLines pairPreviewLines(const PairContents& pair) {
  PairPreviewLines lines;
  lines.head = headBlock(pair.header);
  const std::size_t divider = (kPageWidth - 15) / 2;
  lines.head.push_back(std::string(divider, '-') + polish(" P O Z Y C J E ") + std::string(divider, '-'));
  for (std::string& line : headings()) lines.head.push_back(std::move(line));
  for (const ExternalPosition& p : pair.positions) lines.positions.push_back(positionLines(p));
  return lines;
}

void previewPair(const PairPath& pair) {
  const PairReading reading = readPair(pair);
  if (!reading.ok) return;
  const PairPreviewLines lines = pairPreviewLines(reading.contents);
  // The pair's report, not one of the register it was started from.
  const xbase::Routine routine("PRZE_DZ");
  xbase::context().memvars.declarePrivate("NT", Value(""));
  output::ChooserRequest request;
  request.report.name = polish("Dokument Zewnętrzny");
  request.report.suffix = "DZ";
  request.report.switches.noEndLine = true;
  request.report.switches.ownPrint = Value(xbase::nativeBlock([&lines](std::span<Value>) {
    printPair(lines);
    return Value();
  }));
  request.report.switches.ownPreview = Value(xbase::nativeBlock([&reading](std::span<Value>) {
    showPair(reading.contents);
    return Value();
  }));
  output::chooseOutput(request);
}

void registerPairPreview(xbase::FunctionTable& table) {
  table.add("PRZE_DZ", [](xbase::Args& a) {
    const std::string directory(a.size() > 0 ? a[0].strOr("") : "");
    const std::string name = pairName(a.size() > 1 ? a[1].strOr("") : "");
    if (!name.empty()) previewPair({pairDirectory(directory), name});
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
