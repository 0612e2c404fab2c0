// The product facts the report computations read (names, units and their
// factors, the VAT rate, weight, volume, PKWiU), from the product table
// (catalogue 71, by index) and the rate codes, and the customer facts
// (town, team, name) from the customers (catalogue 33, by symbol); each key
// is read once per run. Products are sought one by one until an eighth of
// the table was sought; then the rest are read in one pass over it.
//
// Opens the tables unless they are open and gives them back as they were.
// Used by the report run; one thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "warehouse/reports/delivery_computation.h"
#include "warehouse/reports/detail_computation.h"
#include "warehouse/reports/text_memo.h"

namespace gm::cards {
class CardStore;
class RateCodes;
}

namespace gm::reports {

template <class Record>
class KeyedLookup;
struct ProductFactsRecord;
struct CustomerFactsRecord;

class ProductFactsCache {
 public:
  ProductFactsCache();
  ~ProductFactsCache();
  ProductFactsCache(const ProductFactsCache&) = delete;
  ProductFactsCache& operator=(const ProductFactsCache&) = delete;

  // The facts of the index (nullptr when the product is missing).
  const ProductFacts* find(std::string_view index);
  ProductLookup lookup() {
    return [this](std::string_view index) { return find(index); };
  }

 private:
  catalogue::TableUse products_;
  std::unique_ptr<KeyedLookup<ProductFactsRecord>> lookup_;  // after products_, ended before it
  std::unique_ptr<cards::RateCodes> rates_;
  // The facts kept under the index: the record's, unless the index has some.
  const ProductFacts& keep(std::string index, const ProductFactsRecord& record);

  std::unordered_map<std::string, ProductFacts> byIndex_;  // the products read, by trimmed index
  TextMemo<const ProductFacts*> known_;  // by the index asked
  std::uint32_t sought_ = 0;
  bool passTried_ = false;
  bool readAll_ = false;  // byIndex_ holds every product
};

class CustomerFactsCache {
 public:
  CustomerFactsCache();
  ~CustomerFactsCache();
  CustomerFactsCache(const CustomerFactsCache&) = delete;
  CustomerFactsCache& operator=(const CustomerFactsCache&) = delete;

  // The facts of the customer symbol (nullptr when it is not in the register).
  const CustomerFacts* find(std::string_view symbol);
  CustomerLookup lookup() {
    return [this](std::string_view symbol) { return find(symbol); };
  }

 private:
  catalogue::TableUse customers_;
  std::unique_ptr<KeyedLookup<CustomerFactsRecord>> lookup_;
  std::map<std::string, std::optional<CustomerFacts>, std::less<>> known_;
};

// The lots of receipts still holding stock (a lot is the receipt's when its
// document kind, number and position are the receipt position's) and the
// stock cards' figures; no lots when the lots are not kept.
class StockFactsCache {
 public:
  StockFactsCache();
  ~StockFactsCache();
  StockFactsCache(const StockFactsCache&) = delete;
  StockFactsCache& operator=(const StockFactsCache&) = delete;

  std::vector<ReceiptLot> lotsOf(const documents::DocumentPosition& position);
  const CardFacts* cardOf(std::string_view warehouse, std::string_view index);
  ReceiptLotLookup lots() {
    return [this](const documents::DocumentPosition& position) { return lotsOf(position); };
  }
  CardLookup cards() {
    return [this](std::string_view warehouse, std::string_view index) { return cardOf(warehouse, index); };
  }

 private:
  std::unique_ptr<cards::CardStore> store_;
  std::map<std::string, std::optional<CardFacts>, std::less<>> known_;
};

// Whether a receipt invoice is settled: the settlement documents (catalogue
// 65, by kind and number) hold "FO" + the number with its value equal to
// what was settled, at two decimals. Each invoice is read once per run.
// Where the settlements' module is not installed, none is settled, and
// nothing is said.
class SettledInvoices {
 public:
  SettledInvoices();
  SettledInvoices(const SettledInvoices&) = delete;
  SettledInvoices& operator=(const SettledInvoices&) = delete;

  bool settled(std::string_view invoice);
  PaidLookup lookup() {
    return [this](std::string_view invoice) { return settled(invoice); };
  }

 private:
  catalogue::TableUse documents_;
  std::map<std::string, bool, std::less<>> known_;
};

// The issuers of sales invoices (catalogue 36, by invoice number) with the
// users' names; with a customer team given, only the invoices issued by a
// user of that team (catalogue 19: every entry of the team counts, so a
// team typed without its list works like one chosen from it). Each invoice
// is read once per run; the tables are closed with the cache. Where the
// invoicing module is not installed, no invoice is found, and nothing is
// said.
class InvoiceIssuerCache {
 public:
  explicit InvoiceIssuerCache(std::string_view team);
  InvoiceIssuerCache(const InvoiceIssuerCache&) = delete;
  InvoiceIssuerCache& operator=(const InvoiceIssuerCache&) = delete;

  const InvoiceIssuer* find(std::string_view invoice);
  IssuerLookup lookup() {
    return [this](std::string_view invoice) { return find(invoice); };
  }

 private:
  catalogue::TableUse invoices_;
  std::optional<std::vector<std::string>> teamUsers_;  // none: every user counts
  std::map<std::string, std::optional<InvoiceIssuer>, std::less<>> known_;
  std::map<std::string, std::string, std::less<>> names_;
};

}  // namespace gm::reports
