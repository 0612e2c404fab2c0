/*
 * Translates between the text sections of an exchange file and the typed key, header and position
 * records, in both directions. Each function works on its arguments alone and keeps no state. On
 * reading, the calls build on each other: importedKey settles kind, sign and warehouses,
 * importedHeader takes that key over, and importedPosition copies key and date from the header.
 * keyMark and keyOfMark turn a key into one line of text and back, so that a mark in the file can
 * be looked up in the tables.
 */
#include "warehouse/documents/exchange_ini/exchange_records.h"

#include <cstdio>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/kind_symbols.h"

namespace gm::documents {
namespace {

using catalogue::rightTrimmed;
using catalogue::trimmed;

// A number right-aligned in the width of its table field.
std::string fieldNumber(double value, int width, int decimals) {
  // The width pads but does not cut: 1234.5 at width 12 with 2 decimals becomes 1234.50 behind
  // five blanks, while a longer number keeps its digits. number() trims the blanks off again on
  // reading.
  char text[64];
  std::snprintf(text, sizeof text, "%*s", width, xbase::decimalText(value, decimals).c_str());
  return text;
}

// A missing key gives empty text and so 0. Malformed text raises nothing here; malformedNumber has
// to find it in the section itself.
double number(const ExchangeSection& section, std::string_view key) {
  return xbase::parseNumber(trimmed(section.value(key))).value;
}

xbase::Date date(const ExchangeSection& section, std::string_view key, const DateFormat& format) {
  return xbase::parseDate(section.value(key), format.pattern, format.epoch);
}

std::string yesNo(bool flag) { return flag ? "TAK" : "NIE"; }

bool isTransfer(std::string_view kind) { return kindFromCode(kind) == DocumentKind::MM; }

}  // namespace

ExchangeSection exportedHeader(const DocumentHeader& header, const std::string& jpkMarker, const DateFormat& format) {
  ExchangeSection s;
  s.set("NRDOK", header.key.number);
  s.set("MAGAZYN", cards::warehouseCode(header.key.warehouse));
  s.set("RODZDOK", header.key.kind);
  // An empty sign goes out as a blank, which importedKey keeps for a transfer and turns into + for
  // the other kinds.
  s.set("PRZYROZ", header.key.sign.empty() ? " " : header.key.sign);
  s.set("WYR1", header.key.counterUnit);
  s.set("MAG1", header.key.counterWarehouse);
  s.set("DATAD", xbase::formatDate(header.date, format.pattern));
  s.set("KLIENT", header.contractor);
  s.set("NR FAKTURY", header.invoice);
  s.set("WART FAKTURY", fieldNumber(header.invoiceValue, 12, 2));
  s.set("NR ZLEC", header.workOrder);
  s.set("NR ZAM", header.order);
  s.set("UWAGI", header.remarks);
  s.set("ODBIORCA", header.receiver);
  s.set("P4JPK", jpkMarker);
  return s;
}

ExchangeSection exportedPosition(const DocumentPosition& position, const cards::ProductCard* product, double rate,
                                 const ExportOptions& options, const DateFormat& format) {
  double price = position.price;
  if (options.price == ExportPrice::Zero) price = 0;
  if (options.price == ExportPrice::ProductLevel) {
    // Levels count from 1; level 0, a level past the product's last one and a missing product all
    // give 0. The option governs CENA alone, as CENA1 carries the position's own sale price.
    const std::size_t level = static_cast<std::size_t>(options.level - 1);
    price = product != nullptr && level < product->levels.size() ? product->levels[level] : 0;
  }
  ExchangeSection s;
  s.set("POZYCJA", position.position);
  s.set("SWW", position.index);
  s.set("NAZWA", product != nullptr ? product->name + product->secondName : std::string());
  s.set("ILOSC", fieldNumber(position.quantity, 12, 3));
  s.set("CENA", fieldNumber(price, 12, 2));
  s.set("CENA1", fieldNumber(position.salePrice, 12, 2));
  s.set("DATAKS", position.postedMonth);
  s.set("KONTOMAT", position.materialAccount);
  s.set("KONTOPRZEC", position.counterAccount);
  s.set("KONTO4", position.classFourAccount);
  s.set("RODZOP", position.operationKind);
  s.set("FK", position.accounted);
  s.set("NRTECH", position.technicalCode);
  s.set("NR_UZYTK", position.approver);
  s.set("NRKOL", position.lot);
  s.set("DATA_AKT", xbase::formatDate(position.approved, format.pattern));
  s.set("PRZEL_JM", fieldNumber(position.unitFactor, 10, 3));
  s.set("JEDNW", position.entryUnit);
  s.set("UWAGIP", position.remark);
  s.set("JEDNM", product != nullptr ? product->unitOfMeasure : std::string());
  s.set("VAT", product != nullptr ? product->vatCode : std::string());
  s.set("PROCENT", fieldNumber(rate, 6, 2));
  s.set("KODPASKOWY", position.barcode);
  // Without a product these four keys are left out of the section, while NAZWA, JEDNM and VAT are
  // still written, as empty text.
  if (product != nullptr) {
    s.set("JEDNM2", product->otherUnits[0]);
    s.set("PRZELJM2", fieldNumber(product->otherFactors[0], 10, 3));
    s.set("JEDNM3", product->otherUnits[1]);
    s.set("PRZELJM3", fieldNumber(product->otherFactors[1], 10, 3));
  }
  s.set("PARTIA", position.batch);
  s.set("WAZNYDO", xbase::formatDate(position.validUntil, format.pattern));
  s.set("NRSER", position.serial);
  s.set("LOKALIZ", position.location);
  s.set("WSK_MPP", yesNo(false));
  s.set("VATOO", yesNo(false));
  return s;
}

DocumentKey importedKey(const ExchangeSection& header, const ImportPlacement& placement, const KindSymbols& kinds) {
  DocumentKey key;
  key.unit = "M";
  std::string kind = trimmed(header.value("RODZDOK"));
  const std::optional<DocumentKind> known = kindFromCode(kind);
  // The fallback to IN comes before the transfer test, so an MM that is not enabled is placed as
  // an ordinary document: its blank sign becomes + and the transfer options do not touch it.
  if (!known || !kinds.enabled(*known)) kind = std::string(kindCode(DocumentKind::IN));
  key.kind = kind;
  std::string sign = header.value("PRZYROZ").substr(0, 1);
  if (sign.empty()) sign = " ";
  const bool transfer = isTransfer(kind);
  if (sign == " " && !transfer) sign = "+";
  if (transfer && placement.swapSign) sign = sign == "+" ? "-" : "+";
  key.sign = sign;

  std::string warehouse = cards::warehouseCode(header.value("MAGAZYN"));
  if (trimmed(warehouse).empty()) warehouse = cards::warehouseCode(placement.defaultWarehouse);
  std::string counter = cards::warehouseLimit(header.value("MAG1"));
  if (transfer && placement.transfers == TransferPlacement::Swapped) {
    // MAGAZYN 01 with MAG1 02 becomes warehouse 02 with counter warehouse 01. A blank MAG1 would
    // leave the document without a warehouse after the swap, so the default is applied a second
    // time.
    std::swap(warehouse, counter);
    if (trimmed(warehouse).empty()) warehouse = cards::warehouseCode(placement.defaultWarehouse);
  } else if (transfer && placement.transfers == TransferPlacement::Chosen) {
    warehouse = cards::warehouseCode(placement.transferWarehouse);
    counter = cards::warehouseCode(placement.transferCounterWarehouse);
  } else if (!transfer && placement.otherWarehouse && placement.transfers != TransferPlacement::Unchanged) {
    // Reached by kinds other than transfers, yet it depends on the transfer setting too: under
    // Unchanged the document keeps the warehouse from the file even when `otherWarehouse` is set.
    warehouse = cards::warehouseCode(placement.otherDocumentsWarehouse);
  }
  key.warehouse = warehouse;
  // A counter warehouse of blanks is stored as empty text, and the counter unit is filled only
  // together with it, so the two are either both set or both empty.
  key.counterWarehouse = trimmed(counter).empty() ? std::string() : counter;
  key.counterUnit = key.counterWarehouse.empty() ? std::string() : std::string("M");
  return key;
}

// Names the counter to draw from and leaves the key alone: a transfer with a blank sign keeps the
// blank in its key but is numbered from the '-' counter.
char importedCounterSign(const DocumentKey& key) {
  if (isTransfer(key.kind) && trimmed(key.sign).empty()) return '-';
  return key.sign.empty() ? ' ' : key.sign[0];
}

DocumentHeader importedHeader(const ExchangeSection& header, const DocumentKey& key, const DateFormat& format) {
  DocumentHeader h;
  h.key = key;
  h.contractor = header.value("KLIENT");
  h.date = date(header, "DATAD", format);
  h.invoice = header.value("NR FAKTURY");
  h.invoiceValue = number(header, "WART FAKTURY");
  h.workOrder = header.value("NR ZLEC");
  h.order = header.value("NR ZAM");
  h.remarks = header.value("UWAGI");
  h.procedures = header.value("P4JPK");
  h.receiver = header.value("ODBIORCA");
  return h;
}

// The order of the parts is shared with keyOfMark. Unit M, warehouse 01, kind WZ, sign -, number
// 17 and no counter side give "M|01|WZ|-|17||".
std::string keyMark(const DocumentKey& key) {
  return key.unit + "|" + key.warehouse + "|" + key.kind + "|" + key.sign + "|" + key.number + "|" + key.counterUnit +
         "|" + key.counterWarehouse;
}

std::optional<DocumentKey> keyOfMark(std::string_view mark) {
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const std::size_t bar = mark.find('|', from);
    parts.emplace_back(mark.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from));
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  // The two closing bars of a mark without a counter side still yield two empty parts, so it has
  // seven. Empty text has one part, and a bar inside a field would make eight; both give no key.
  if (parts.size() != 7) return std::nullopt;
  // Filled by place, not by name, so the member order of DocumentKey must stay the order keyMark
  // writes.
  return DocumentKey{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6]};
}

DocumentPosition importedPosition(const ExchangeSection& position, const DocumentHeader& header, bool carryLots,
                                  const DateFormat& format) {
  DocumentPosition p;
  p.key = header.key;
  p.date = header.date;
  p.position = positionNumber(static_cast<int>(number(position, "POZYCJA")));
  p.index = rightTrimmed(position.value("SWW"));
  p.quantity = number(position, "ILOSC");
  p.price = number(position, "CENA");
  p.salePrice = number(position, "CENA1");
  p.unitFactor = number(position, "PRZEL_JM");
  p.entryUnit = position.value("JEDNW");
  p.remark = position.value("UWAGIP");
  p.materialAccount = position.value("KONTOMAT");
  p.barcode = position.value("KODPASKOWY");
  p.counterAccount = position.value("KONTOPRZEC");
  p.operationKind = position.value("RODZOP");
  p.classFourAccount = position.value("KONTO4");
  p.batch = position.value("PARTIA");
  p.validUntil = date(position, "WAZNYDO", format);
  p.serial = position.value("NRSER");
  p.location = position.value("LOKALIZ");
  const char sign = header.key.sign.empty() ? ' ' : header.key.sign[0];
  // Lots are taken for the '-' sign and for a transfer with a blank sign; a '+' document gets none
  // even with `carryLots` on. The sign is the one importedKey settled, after any swap, not the one
  // in the file.
  if (carryLots && (sign == '-' || (sign == ' ' && isTransfer(header.key.kind)))) p.lot = position.value("NRKOL");
  return p;
}

}  // namespace gm::documents
