// The demo installation: an installation directory ("QD/INSTAL" under the
// chosen root) with its users - the administrator ADMIN, the level-1 user
// SZEF and the level-3 clerk OPERATOR, on request allowed to print, each with a
// password generated here and given back once -
// the password policy of the users and of ADMIN in the INI parameter
// store, one department with one data set for the module ("DANE/F01"), the
// module's parameter files, on request a text printer writing into DRUKARKA.TXT of
// the chosen directory (the printer list of every user who has none of his
// own) with a form for every print (demo_forms.h), the help table, and the
// warehouse and customer tables created by the catalogue itself - with the
// customers' projects and NIP checks; on request the demo data of a chosen
// size (demo_data.h) in the data set.
//
// Runs in the current context (it points the catalogue's path root at the
// chosen directory); nothing is asked (the dialog port may be absent).
// Refuses a directory that already holds an installation. One thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/session/password_policy.h"
#include "warehouse/demo/demo_data.h"
#include "warehouse/demo/demo_documents.h"
#include "warehouse/demo/demo_periods.h"

namespace gm::warehouse {

// At least eight characters with a digit; no validity limit, no reuse check.
inline constexpr session::PasswordPolicy kDemoPasswordPolicy{0, 8, true, false, 0};

struct DemoUser {
  std::string identifier;
  std::string password;  // shown once at creation; only its check number is stored
  int level = 0;
};

struct DemoInstallation {
  std::vector<DemoUser> users;
  std::vector<int> tablesNotCreated;  // catalogue numbers the catalogue refused
  std::optional<DemoDataWritten> data;  // none when not asked for or not written
  // For data large enough (makesDemoActivity): the documents of every kind (demo_documents.h)
  // beside the customers and exchange rates; none otherwise or when not written.
  std::optional<DemoDocumentsWritten> documents;
  // With the documents: the open stocktaking and repricing (demo_periods.h).
  std::optional<DemoPeriodsWritten> periods;
};

// Whether the users may print, into the file printer of the installation
// on the installation's forms (what `gm --make-demo` makes), or print
// nowhere (test fixtures, which set up their own printing and forms).
enum class DemoPrinting { None, IntoFile };

// Whether data of this size gets, beside its bulk data, the customers, the
// exchange rates, the documents of every kind (every kind switched on in its
// parameters, where a smaller demo has PZ, WZ, RW and PW) and the open
// stocktaking and repricing: at least twelve products (half of them for the documents, the
// rest for the stocktaking and the repricing) and a hundred positions a
// warehouse, enough stock for the issues. Smaller demos stay as the bulk
// writer leaves them.
bool makesDemoActivity(const DemoDataSize& size);

// Creates the installation under `root`, with the data of `size` when it
// asks for products; none when `root` already holds one or the users table
// cannot be written.
std::optional<DemoInstallation> makeDemoInstallation(const std::string& root, const DemoDataSize& size = {},
                                                     DemoPrinting printing = DemoPrinting::None);

// Whether `root` holds an installation (its users table).
bool holdsInstallation(const std::string& root);

}  // namespace gm::warehouse
