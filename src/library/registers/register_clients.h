// The clients of the public registers: the VAT white list (its REST search
// by account and the day's flat file of hashed taxpayer-account pairs), the
// VAT-status service, the EU VIES VAT-number service, the REGON company
// register (BIR, SOAP 1.2 with WS-Addressing and a login session) and the
// CEIDG business register.
//
// Every request and answer is copied to its text file in the current
// directory (exchange_text.h), secrets masked. Values go into requests
// escaped; texts taken from answers are given as PL852. A failed transfer
// gives its libcurl text in `problem` and nothing else. One thread per
// client call; no state kept between calls.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gm::registers {

// The service addresses, the installation's secrets and the program that
// unpacks the flat file; the session's values override the defaults
// (register_settings.h).
struct RegisterEndpoints {
  std::string whiteList = "https://wl-api.mf.gov.pl";
  std::string flatFile = "https://plikplaski.mf.gov.pl";
  std::string vatStatus = "https://sprawdz-status-vat.mf.gov.pl/";
  std::string vies = "https://ec.europa.eu/taxation_customs/vies/services/checkVatService";
  std::string regon = "https://wyszukiwarkaregon.stat.gov.pl/wsBIR/UslugaBIRzewnPubl.svc";
  std::string regonTest = "https://wyszukiwarkaregontest.stat.gov.pl/wsBIR/UslugaBIRzewnPubl.svc";
  std::string ceidg = "https://datastore.ceidg.gov.pl/CEIDG.DataStore/services/DataStoreProvider201901.svc";
  std::string unpacker = "/usr/bin/7z";  // 7-Zip (Debian's p7zip-full)
  std::string regonKey;  // empty: the test environment with its published key
  std::string ceidgToken;
};

// White list by account (GETFROMBL): the first subject's NIP, or the
// service's message (or code) when the answer has no result.
struct WhiteListAnswer {
  std::string problem;
  std::string nip, message, requestDateTime, requestId;
};
WhiteListAnswer whiteListByAccount(const RegisterEndpoints& at, std::string_view account, std::string_view isoDay);

// The flat file's verdict on a pair (VERYPP); nothing when the day's hash
// lists are missing from `directory`. `day` is YYYYMMDD.
struct FlatFileVerdict {
  std::string nip, message, day, verification, hash;
};
std::optional<FlatFileVerdict> flatFileCheck(const std::string& directory, std::string_view day, std::string_view nip,
                                             std::string_view account);
// Writes the day's hash lists "<day>.spc" (active payers) and "<day>.spz"
// (exempt payers) from the unpacked "<day>.json" in `directory`: the text
// between the key of a list and the next key, from after its "[" to before
// the character preceding its "]", without line breaks and surrounding
// blanks. False when the file or a key is missing or a list cannot be
// written. `announce`, when given, hears which list is prepared next
// (false: the active payers, true: the exempt).
bool prepareFlatFileLists(const std::string& directory, std::string_view day,
                          const std::function<void(bool exempt)>& announce = {});
// Downloads the day's archive "/pliki/<day>.7z" of the flat-file server
// into "<day>.7z" of `directory` (which must exist), telling `progress` the
// total size (0 while unknown) and the bytes so far. "" on success, else
// libcurl's text of the failure (an HTTP error status included); a failed
// download leaves no file.
std::string downloadFlatFile(const RegisterEndpoints& at, const std::string& directory, std::string_view day,
                             const std::function<void(double total, double done)>& progress);
// D + NIP + account hashed 5000 times with SHA-512 (lower-case hex).
std::string flatFileHash(std::string_view day, std::string_view nip, std::string_view account);

// VAT status of a NIP (SprawdzNIP): the service's code and message.
struct VatStatusAnswer {
  std::string problem;
  std::string code, message;
};
VatStatusAnswer vatStatus(const RegisterEndpoints& at, std::string_view nip);

// VIES checkVat: `valid` as the service wrote it, or its fault text.
struct ViesAnswer {
  std::string problem;
  std::string valid, name, address, fault;
};
ViesAnswer viesCheck(const RegisterEndpoints& at, std::string_view country, std::string_view number);

// The REGON register's company record (17 values: 1 name, 2 short name,
// 3 postal code, 4 post town, 5 locality, 6 street, 7 house, 8 flat,
// 9 commune, 10 district, 11 voivodeship, 12 country, 13 telephone,
// 14 fax, 15 e-mail, 16 web address, 17 REGON), or nothing with the
// transfer problem or the service's message in `problem`.
using CompanyRecord = std::array<std::string, 17>;
struct RegonAnswer {
  std::optional<CompanyRecord> company;
  std::string problem;
};
RegonAnswer regonCompany(const RegisterEndpoints& at, std::string_view nip);

// The full report's name for a subject's type and silo.
std::string regonReportName(std::string_view type, std::string_view silo);

// The CEIDG query; the answer is only copied to its file.
std::string ceidgQuery(const RegisterEndpoints& at, std::string_view nip);

}  // namespace gm::registers
