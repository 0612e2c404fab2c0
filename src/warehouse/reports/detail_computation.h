// The computations of the document reports laid out as tables of columns:
// from the positions that pass the report's conditions (a DocumentWalk) to
// the rows of detail_rows.h, in the order the reports print them.
//
// Values follow report_computation.h: quantity x price rounded to the value
// decimals, at the document price unless said otherwise; "+" is a receipt,
// any other sign an issue. The reports that sum per contractor and index
// (52, 53, 62, 63) round like every other report, so that their lines and
// totals agree with the rest.
//
// Pure functions of the walk, the options and the lookups; the session's
// thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "warehouse/reports/detail_rows.h"
#include "warehouse/reports/report_computation.h"

namespace gm::reports {

// What the computations read of a customer (KL).
struct CustomerFacts {
  std::string town, team, name;  // MIASTO, TEAM, NAZWA1
};
using CustomerLookup = std::function<const CustomerFacts*(std::string_view symbol)>;

// The sales reports by document, contractor or receiver (71, 73, 75) with
// a customer team given: only the documents whose contractor is a customer
// of that team. A contractor missing from the customers belongs to no team,
// so a team never widens to strangers.
DocumentWalk teamCustomersOnly(DocumentWalk walk, std::string team, CustomerLookup customers);

// The contractor column of the party reports: the first 15 characters of
// OPIS, for a transfer "MAGAZYN " + the position's warehouse.
std::string partyOf(const documents::DocumentHeader& header, const documents::DocumentPosition& position);

// 12 (every kind, in key order), 51 (PZ, WZ, WD) and 61 (the other kinds),
// both in contractor order: one row per document.
enum class DocumentFamily { All, External, Internal };
std::vector<DocumentSumRow> documentSums(const DocumentWalk& walk, const ComputationOptions& options,
                                         const ProductLookup& products, DocumentFamily family);

// 52, 62 (by contractor and index) and 53, 63 (by town first); with a
// `town` only the rows of exactly that town.
std::vector<PartyIndexRow> partyIndexSums(const DocumentWalk& walk, const ComputationOptions& options,
                                          const ProductLookup& products, const CustomerLookup& customers,
                                          bool external, bool byTown, const std::string& town);

// 91 (per position), 92 (per account prefix and order), 93 (per
// warehouse, order and index). Values at two decimals; 91 and 92 count ZW
// and PW negative.
enum class OrderReport { Analytic, Synthetic, Turnover };
std::vector<OrderRow> orderRows(const DocumentWalk& walk, const ProductLookup& products, OrderReport report);

// A1 (one row per position) and A2 (summed per operation kind, sign and
// accounts), in the order of the operation kind and accounts.
std::vector<OperationRow> operationRows(const DocumentWalk& walk, bool summed);

// The user who issued a sales invoice (NR_UZYTK of the invoice) and the
// user's name.
struct InvoiceIssuer {
  std::string number, name;
};
// The issuer of the invoice number; nullptr when the invoice is not among
// the sales invoices (or does not count for the report).
using IssuerLookup = std::function<const InvoiceIssuer*(std::string_view invoice)>;

// 72 (per index, by the ordering: 1 index, 2 result descending, 3 margin
// descending, 4 PKWiU merged), 74 (per index, warehouse and document), 76
// (per kind of sale and invoice), 77 (per issuing user of the header's
// invoice, with the invoice of the row's first position; only positions
// whose invoice `issuers` knows). Rows with zero sales and cost are left
// out.
enum class SalesDetail { ByIndex, ByInvoice, BySaleKind, ByIssuer };
std::vector<SalesDetailRow> salesDetail(const DocumentWalk& walk, const ComputationOptions& options,
                                        const ProductLookup& products, SalesDetail report, int ordering,
                                        const IssuerLookup& issuers = {});

// C: per customer the latest document date and the warehouse of the first
// document of that date; a row when that date is on or before `lastDate`
// (an empty date gives no rows).
std::vector<IdleCustomerRow> idleCustomers(const DocumentWalk& walk, const CustomerLookup& customers,
                                           xbase::Date lastDate);

// D: every position in warehouse and index order, issues negative.
std::vector<ValidityRow> validityRows(const DocumentWalk& walk);

// One row per position, ordered by document (13, 81), by warehouse and
// index (24, 82) or by index and warehouse (33). The value is at the
// document price, for 13 with the selling price kind at the selling price
// less discount. The contractor column: for a transfer the counter-unit
// and warehouse, for PZ, WZ, ZW, RW, WD, PW the header's OPIS.
enum class PositionOrder { ByDocument, ByWarehouseIndex, ByIndexWarehouse };
std::vector<PositionDetailRow> positionDetails(const DocumentWalk& walk, const ComputationOptions& options,
                                               const ProductLookup& products, PositionOrder order);

// 42 (by posting month DATAKS) and 43 (by the document's calendar month),
// from `firstMonth` (yymm) on; 42 ends with month 12 of that year. Every
// month from the first to the last one seen gets a row; "Razem" closes.
std::vector<MonthRow> monthRows(const DocumentWalk& walk, const ComputationOptions& options, bool calendar,
                                const std::string& firstMonth);

}  // namespace gm::reports
