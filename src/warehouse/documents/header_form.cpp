// GT_DN: the header form of the document register, on the side panel's
// places (header_panel.h), with the validators of header_checks.h.
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/entry_limits.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/header_form.h"
#include "warehouse/documents/header_panel.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/documents/register_screen.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using enum DocumentKind;
using namespace panel;
using xbase::Value;

constexpr std::string_view kSignPrompt = "+ Przychód/Rozchód -";

bool is(std::optional<DocumentKind> kind, std::initializer_list<DocumentKind> kinds) {
  return kind && std::ranges::find(kinds, *kind) != kinds.end();
}

// A header field listed in MEMSZBLN + kind is shown but not edited.
bool skipped(std::string_view field) {
  // The kind's list is one text searched for the field name, so "NRFAKT" is found in an entry
  // "NRFAKTURY" too. A new field name must not be part of another one, or listing the longer would
  // also skip the shorter. IW and an unknown kind skip nothing.
  const std::optional<DocumentKind> kind = currentKind();
  if (!kind || *kind == IW) return false;
  return textValue("MEMSZBLN" + std::string(kindCode(*kind))).find(field) != std::string::npos;
}

// The field, entered only when not skipped for the kind.
void add(EntryForm& form, int row, int col, std::string_view buffer, std::string_view field,
         std::string_view picture = {}) {
  form.field(row, col, buffer, picture);
  // The condition is tested when the form runs, after this function has returned, and holds a view
  // of the name, not a copy. Callers must pass text that outlives the form, as the string literals
  // here do.
  form.when([field] { return !skipped(field); });
}

// Fields the register's limit already fixes are not asked for. With T_WYR "M" and T_MAGAZYN blank
// just the warehouse is entered; with both set, neither is.
void addKeyFields(EntryForm& form, std::optional<DocumentKind> kind) {
  const WarehouseLimit limit = warehouseLimit();
  if (!limit.any()) {
    form.field(kWarehouseRow, kValueCol, "R_WYR", "!").valid(checkUnit);
  }
  if (!limit.any() || trimmed(limit.warehouse).empty())
    form.field(kWarehouseRow, kValueCol + 2, "R_MAGAZYN").valid([] { return checkWarehouseField("R_MAGAZYN"); });
  if (kind == IN) {
    // The prompt stands where the number follows, until the sign is given.
    const auto prompt = [](std::string_view text) { put(kDocumentRow, kValueCol + 4, fit(text, polish(kSignPrompt).size())); };
    form.field(kDocumentRow, kValueCol + 2, "R_PRZYROZ", "!")
        .when([prompt] {
          prompt(polish(kSignPrompt));
          return true;
        })
        .valid([prompt] {
          // An accepted sign may also draw the number into R_NRDOK, so the prompt is cleared after
          // the check and stays visible while the sign is refused.
          if (!checkInventorySign()) return false;
          prompt("");
          return true;
        });
  }
  // The number comes after the unit, warehouse and sign, because their validators may fill it in
  // and checkNumber searches with the whole key up to the number.
  add(form, kDocumentRow, kValueCol + 4, "R_NRDOK", "NRDOK", "@!");
  form.valid(checkNumber);
}

void addContractorFields(EntryForm& form, std::optional<DocumentKind> kind) {
  // A transfer has no customer: its description and work order take the contractor's two rows
  // without a check, and the return keeps the fields below from being added.
  if (kind == MM) {
    add(form, kContractorRow, kValueCol, "R_OPIS", "OPIS", "@S24");
    add(form, kContractorRow + 1, kValueCol, "R_NRZLEC", "NRZLEC", "@S24");
    return;
  }
  if (is(kind, {PZ, WZ, ZW, PW, RW, WD, IN, MW})) {
    add(form, kContractorRow, kValueCol, "R_OPIS", "OPIS", "@S24");
    if (kind != MW)
      form.valid([kind] {
        // The check may replace R_OPIS with a newly added customer and, for WZ, fill in
        // R_ODBIORCA, so addresses are painted from the buffers after it, not from what was typed.
        if (!checkContractor()) return false;
        paintContractorAddress(textValue("R_OPIS"));
        // an issue's receiver, when none was given, is the customer
        if (kind == WZ) {
          showBuffer("R_ODBIORCA");
          paintReceiverAddress(textValue("R_ODBIORCA"));
        }
        return true;
      });
  }
  if (kind == WZ) {
    add(form, kReceiverRow, kValueCol, "R_ODBIORCA", "ODBIORCA", "@S24");
    form.valid([] {
      paintReceiverAddress(textValue("R_ODBIORCA"));
      return true;
    });
  }
  if (is(kind, {PZ, WZ, WD, IN})) {
    add(form, kInvoiceRow, kValueCol, "R_NRFAKT", "NRFAKT", "@K!");
    // A user from whom prices are hidden gets no invoice value field, so the value already in
    // R_WARTF stays as it is.
    if (is(kind, {PZ, WZ}) && !cards::pricesHidden()) {
      add(form, kValueRow, kValueCol, "R_WARTF", "WARTFAKT", "@E 999,999,999,999.99");
      form.valid([] {
        const std::optional<std::string> refusal =
            overflowRefusal(numberValue("R_WARTF"), false, quantityDecimals(), polish("wartość faktury"));
        return !refusal || refuse(*refusal);
      });
    }
  }
  if (is(kind, {PZ, WZ, WD, IN, PW, RW})) add(form, kOrderRow, kValueCol, "R_NRZAM", "NRZAM", "@S24");
  if (is(kind, {WZ, ZW, RW, IN, PW})) {
    add(form, kWorkOrderRow, kLabelCol + 3, "R_NRZLEC", "NRZLEC", "@S14");
    add(form, kWorkOrderRow, kLabelCol + 21, "R_NRPROF", "NRPROF", "@S14");
  }
}

// Fields are entered in the order added here. The key fields and the counter-warehouse belong to a
// new header alone, so editing an existing one cannot change the key it is found by.
EntryForm headerForm(bool adding) {
  const std::optional<DocumentKind> kind = currentKind();
  EntryForm form;
  if (adding) addKeyFields(form, kind);
  // IW has no date entry, and neither has a repricing in the approved set.
  if (kind != IW && !(kind == PC && approvedSetShown())) {
    add(form, kDateRow, kValueCol, "R_DATAD", "DATAD");
    form.valid(checkHeaderDate);
  }
  if (adding && kind == MM)
    form.field(kDocumentRow, kCounterWarehouseCol, "R_MAG1").valid([] { return checkWarehouseField("R_MAG1"); });
  if (is(kind, {WZ, MM})) form.field(kDateRow, kConsignmentCol + 7, "R_NRPRZEWOZ", "@S8");
  addContractorFields(form, kind);
  add(form, kRemarksRow, kLabelCol + 6, "R_UWAGI", "UWAGI", "@S30");
  add(form, kOperationRow, kLabelCol + 6, "R_RODZOPN", "RODZOPN", "@!");
  form.valid([] { return checkedBy("F_RODZOPN"); });
  return form;
}

// Repeats the contractor test at the end of the form, because a field listed in MEMSZBLN is not
// entered and its validator cannot then catch a blank. An empty result means nothing is missing.
std::string missingContractor(std::optional<DocumentKind> kind) {
  if (!is(kind, {PZ, WZ, WD}) || !trimmed(textValue("R_OPIS")).empty()) return {};
  return polish("Nie wypełnione pole ") + (kind == WZ ? "klient" : "dostawca");
}

}  // namespace

void warnBeforeChange(const DocumentHeader& header) {
  if (switchOn("MEMDRUK") && header.printed) {
    char copies[8];
    std::snprintf(copies, sizeof copies, "%2d", static_cast<int>(header.copies));
    warnAndAccept(polish("Dokument był już drukowany:") + copies + polish(" razy; nie powinno się go aktualizować"));
  }
  const std::optional<DocumentKind> kind = kindFromCode(header.key.kind);
  // A minus sign counts as an issue whatever the kind, so an IN or MM with sign "-" is warned
  // about too.
  const bool issue = is(kind, {WZ, RW, WD, RS}) || header.key.sign == "-";
  if (switchOn("MEMNRFA") && issue && !trimmed(header.invoice).empty())
    warnAndAccept(polish("Dokument ma wpisany nr faktury; nie powinno się go aktualizować"));
}

void runHeaderForm(bool adding) {
  if (!adding) {
    table::Table* browsed = headerTable(SetSide::Browsed);
    if (browsed == nullptr || browsed->eof()) return endFormAsEscaped();
    const DocumentHeader header = currentRecord<DocumentHeader>(*browsed);
    // A header whose key is also in the other set is partly approved, and changing it here would
    // make the two sets disagree. The test comes before the warnings, so a refused edit shows one
    // message.
    if (keyExists(headerTable(SetSide::Other), keyUpToNumber(header.key))) {
      refuse(polish("Dokument jest częściowo zatwierdzony - aktualizacja niemożliwa"));
      return endFormAsEscaped();
    }
    warnBeforeChange(header);
  } else if (textValue("R_NRDOK") == kNoNumber) {
    return endFormAsEscaped();
  }
  // the panel shows the header being edited, nothing of the one before it
  paintHeaderPanel(headerFromBuffers());
  // Written after the panel so that it replaces the panel's own text on this row; the width stops
  // at the panel's edge.
  put(kWarehouseRow, kValueCol,
      fit(textValue("R_WYR") + textValue("R_MAGAZYN") + " " + warehouseName(textValue("R_MAGAZYN")),
          layout::kPanelWidth - kValueCol));
  EntryForm form = headerForm(adding);
  // The same form is read again after a "Nie", with the entered values still in the buffers. A
  // missing contractor instead ends it as escaped. Returning without endFormAsEscaped is the sign
  // of acceptance; the header itself is not saved here.
  for (;;) {
    if (form.read().escaped) return endFormAsEscaped();
    if (const std::string missing = missingContractor(currentKind()); !missing.empty()) {
      refuse(missing);
      return endFormAsEscaped();
    }
    // MEMPOTW set to "N" drops the question. Otherwise just the first answer, "Tak", accepts, and
    // any other result leads back into the form.
    if (textValue("MEMPOTW") == "N" || catalogue::ask(polish("Czy poprawnie?"), {"Tak", "Nie"}) == 1) return;
  }
}

}  // namespace gm::documents
