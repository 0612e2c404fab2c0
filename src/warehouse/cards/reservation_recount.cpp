#include "warehouse/cards/reservation_recount.h"

#include <memory>
#include <optional>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "platform/native/file_names.h"
#include "platform/native/file_writes.h"
#include "platform/xbase/comma_number.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/document_reservations.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/session_values.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using xbase::Value;

constexpr const char* kReportFile = "KontrRez.prn";

std::string quantity(double q) { return xbase::formatNumberWithComma(q, 13, intValue("A_ROU1", 3)); }

// The dialog of the sources; none after Esc.
std::optional<ReservationSources> askSources(console::Console& console) {
  Value invoices(false), deliveries(false), orders(false), warehouse(std::string(3, ' '));
  std::vector<std::unique_ptr<screen::FormField>> owned;
  owned.push_back(screen::makeCheckBox(console::bindTo(invoices), 0, 0));
  owned.back()->description = "  faktur";
  owned.back()->when = [&deliveries](screen::FormField&) { return !deliveries.logicalOr(false); };
  owned.push_back(screen::makeCheckBox(console::bindTo(deliveries), 0, 13));
  owned.back()->description = " lub dostaw  ";
  owned.back()->when = [&invoices](screen::FormField&) { return !invoices.logicalOr(false); };
  owned.push_back(screen::makeCheckBox(console::bindTo(orders), 2, 0));
  owned.back()->description = polish("  zleceń");
  owned.push_back(std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(4, 0, console::bindTo(warehouse), "K_MAG", "XXX")));
  owned.back()->prompt = "Wybierz magazyn:";
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  if (screen::formDialog(console, polish("Uwzględniać rezerwacje wg"), fields, {}) == 0) return std::nullopt;
  ReservationSources sources;
  sources.invoices = invoices.logicalOr(false);
  sources.deliveries = !sources.invoices && deliveries.logicalOr(false);
  sources.orders = orders.logicalOr(false);
  const std::string code = catalogue::trimmed(warehouse.strOr(""));
  if (!code.empty()) sources.warehouse = std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code;
  return sources;
}

std::string findingLine(const DocumentReservationFinding& f, const ReservationSources& sources) {
  const Reservations& r = f.onCard;
  const DocumentReservations& c = f.counted;
  std::string line = "*" + f.warehouse + " " + f.index + " " + quantity(r.issues - r.receipts) + " " +
                     quantity(c.issues - c.receipts);
  if (sources.invoices) line += " " + quantity(r.invoices) + " " + quantity(c.invoices);
  if (sources.deliveries) line += " " + quantity(r.deliveries) + " " + quantity(c.deliveries);
  if (sources.orders) line += " " + quantity(r.contracts) + " " + quantity(c.orders);
  return line;
}

std::string allCorrectText(const ReservationSources& sources) {
  std::string text = "Rezerwacje z dokumentów WZ";
  if (switchOn("MEMREZDOK")) text += " MM RW IN-";
  if (textValue("MKCREZPZ") == "T") text += " PZ";
  if (!sources.warehouse.empty()) text += " w mag.:" + sources.warehouse + " ";
  if (sources.invoices) text += " i faktur";
  if (sources.deliveries) text += " i dostaw";
  if (sources.orders) text += " oraz zleceń";
  return text + " naliczone poprawnie";
}

// REZBLAW.
void writeReport(std::span<const std::string> lines, int found, const ReservationSources& sources, bool repair) {
  if (catalogue::ask(polish("Czy zapisać w pliku KontrRez.prn?"), {"Tak", "Nie"}) != 1) return;
  if (native::fileExists(kReportFile)) {
    const int choice = catalogue::ask(polish("Zbiór KontrRez.prn istnieje"), {"Kasowanie", "Rezygnacja", "Dopisanie"});
    if (choice != 1 && choice != 3) return;
    if (choice == 1 && !native::removeFile(kReportFile)) return tell("Nie można utworzyć zbioru KontrRez.prn");
  }
  if (native::appendToFile(kReportFile, reservationReport(lines, found, sources, repair)) != 0)
    tell("Nie można utworzyć zbioru KontrRez.prn");
}

std::string listHeading(const ReservationSources& sources) {
  std::string heading = "* M  Indeks   Il.w KM   wg dok.";
  if (sources.invoices) heading += "   Il.w KM   wg fak.";
  if (sources.deliveries) heading += "   Il.w KM   wg dost.";
  if (sources.orders) heading += "   wg zlec.";
  return heading + " *";
}

// NAL_REZ.
void runDocumentReservationRecount(bool repair) {
  console::Console* console = console::currentConsole();
  if (console == nullptr || (repair && !repairAllowed())) return;
  const std::optional<ReservationSources> sources = askSources(*console);
  if (!sources) return;
  const auto findings = findDocumentReservationDisagreements(*sources);
  if (!findings) return;
  if (findings->empty()) return tell(allCorrectText(*sources));
  std::vector<std::string> lines;
  for (const DocumentReservationFinding& f : *findings) lines.push_back(findingLine(f, *sources));
  if (repair)
    for (const DocumentReservationFinding& f : repairDocumentReservations(*findings, *sources))
      lines.push_back("*" + f.warehouse + " " + f.index + " Nie poprawiono!");
  const int choice = catalogue::ask(polish("Znaleziono " + countText(static_cast<double>(findings->size()), 4) +
                                           " błędów;Listę źle naliczonych rezerwacji"),
                                    {polish(" Wyświetl"), " Zapisz do pliku"});
  if (choice == 1) {
    std::vector<screen::DialogItem> items{{listHeading(*sources), true, 1}};
    for (std::size_t i = 0; i < lines.size(); ++i) items.push_back({lines[i], true, static_cast<int>(i) + 2});
    if (screen::listDialog(*console, "", items, 1, {}) != 1) return;
  } else if (choice != 2) {
    return;
  }
  writeReport(lines, static_cast<int>(findings->size()), *sources, repair);
}

}  // namespace

std::string reservationReport(std::span<const std::string> lines, int found, const ReservationSources& sources,
                              bool repair) {
  const auto call = [](const char* name, xbase::ValueList args) {
    return std::string(xbase::functions().call(name, std::span<Value>(args)).strOr(""));
  };
  const std::string date = call("DTOC", {xbase::functions().call("DATE", xbase::ValueList{})});
  std::string title = std::string(repair ? "Naprawa" : "Kontrola") + " rezerwacji wg dokumentów WZ";
  if (sources.invoices) title += ", wg faktur";
  if (sources.deliveries) title += ", wg dostaw";
  if (sources.orders) title += ", wg zleceń";
  std::string heading = "* M  Indeks   Il.w KM    wg dok.";
  if (sources.invoices) heading += "   Il.w KM  wg faktur";
  if (sources.deliveries) heading += "   Il.w KM   wg Dost.";
  if (sources.orders) heading += "   Il.w KM    wg zle.";
  std::vector<std::string> all{"R A P O R T    dn." + date + "  godz." + call("TIME", {}), polish(title),
                               polish("Znaleziono błędów: ") + countText(found, 4),
                               std::string(80, '-'), heading};
  all.insert(all.end(), lines.begin(), lines.end());
  all.push_back("Koniec raportu");
  std::string text;
  for (const std::string& line : all) text += line + "\r\n";
  return text;
}

void registerReservationRecountFunctions(xbase::FunctionTable& table) {
  table.add("NAL_REZ", [](xbase::Args& a) {
    runDocumentReservationRecount(repairMode(a[0]));
    return Value(true);
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
