// The smaller Tab lookups of entry, each filling its field from one table or
// a short choice: branches, orders, teams, technical-code groups, accounts,
// barcodes, the product's units, the kind value list of report forms and
// the external document files of the current directory.
//
// A table that cannot be opened ends its lookup without a change; Esc
// leaves the field as it was. Needs the console; one thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::documents {

void branchList(std::string_view variable);       // R_BR, R_BRANZA
void orderList(std::string_view kind);            // R_NRZLEC
void teamList();                                  // TEAMKL (and TEAMNR)
void technicalCodeList();                         // R_NRTECH
void accountList(std::string_view variable);      // R_KONTOPRZEC, R_KONTO4
void barcodeList();                               // R_KPAS (and R_SWW)
void entryUnitChoice();                           // R_JEDNW and R_PRZEL_JM
void kindValueList(std::string_view variable);    // F_RODZD, S_DOK, P_RODZD
void externalFileList(std::string_view variable); // NAZ

// The names of the "*.nag" files of the directory without their extension,
// sorted.
std::vector<std::string> externalDocumentNames(const std::string& directory);

}  // namespace gm::documents
