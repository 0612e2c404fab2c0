#include "warehouse/demo/demo_installation.h"

#include <random>
#include <span>
#include <utility>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/suite_table_creation.h"
#include "library/catalogue/system_tables.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_tables.h"
#include "library/session/ini_file.h"
#include "library/output/printer_record.h"
#include "library/session/parameter_store.h"
#include "library/session/session_user.h"
#include "library/session/users_table.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/native/posix_file.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/mem_file.h"
#include "platform/xbase/serialise.h"
#include "warehouse/demo/demo_documents.h"
#include "warehouse/demo/demo_forms.h"
#include "warehouse/demo/demo_periods.h"
#include "warehouse/demo/demo_registers.h"
#include "warehouse/demo/demo_session.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {

namespace {

using xbase::Value;
using Row = std::vector<std::pair<const char*, Value>>;

constexpr int kModule = 5;
constexpr int kDepartmentCodes = 24;
constexpr const char* kSetDirectory = "\\DANE\\F01\\";
// Every directory class the module's tables, parameter files and forms use; the
// demo keeps them all in the set's one directory.
constexpr const char* kClasses[] = {"00_MAG", "04_BA0", "05_BA1", "05_BA2", "05_DO1", "05_WAL", "08_KJO",
                                    "08_KOP", "08_KPR", "09_MAG", "04_BA1", "06_DO1", "06_BA6", "06_KAS",
                                    "01_BA1", "00_FIN", "08_KBR", "ZR_FMG", "ZR_FFA", "03_BA1", "03_BA2",
                                    "03_BA4"};
// The tables of the module's catalogue sections (but the work lists 87 and
// 88, which their reports make with a structure of their own).
constexpr int kWarehouseTables[] = {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85,
                                    86, 89, 90, 18, 48, 54, 57, 108, 247};
// The suite's contact persons and sales teams, kept and indexed with the
// customers; the customers' projects and their NIP checks (the customer
// register's Ctrl+F8, Ctrl+F9).
constexpr int kCustomerSideTables[] = {17, 19, 302, 303};
// The sales modules' tables the reservation recount and a card's list of
// reserving documents read: invoice, delivery and contract positions and
// the contracts, made empty with the fields those modules give them that
// the catalogue's lists leave out.
struct SalesTable {
  int number;
  const char* baseFields;
};
constexpr SalesTable kSalesTables[] = {
    {37, "ILOSC N13.3"}, {38, ""}, {39, "INDEKS C6"}, {41, "SWW C6, KLIENT C15, DATAZAK D8, MAGAZYN C3, ILOSC N13.3"}};
// The demo's printer: a text printer writing into a file of the
// installation (named from its root, so that a copy of the installation
// prints into its own folder), with a driver that sends no control codes.
constexpr const char* kPrintFile = "DRUKARKA.TXT";
constexpr const char* kPrinterDriver = "TEKST";
constexpr const char* kDriverFile =
    "1,2,3,4,5,6\r\nnazwa,opis,init,reset,nowa linia,nowa strona\r\nTEKST,Wydruk do pliku,,,13 10,12\r\n";

// Ten letters and digits, three of them digits, so that the demo's
// own passwords meet its password policy.
std::string generatedPassword() {
  static constexpr std::string_view kLetters = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz";
  static constexpr std::string_view kDigits = "23456789";
  std::random_device device;
  const auto pick = [&device](std::string_view from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(device)];
  };
  std::string password;
  for (int i = 0; i < 8; ++i) password += pick(i % 3 == 2 ? kDigits : kLetters);
  password += pick(kDigits);
  password += pick(kLetters);
  return password;
}

// The password policy of the demo's users and of ADMIN, in the INI
// parameter store of the installation: at least eight characters with a
// digit, so that no empty or short password can be set.
bool writePasswordPolicy(const std::string& installDirectory) {
  session::ParameterStore& store = session::ParameterStore::current();
  store.site.installDirectory = installDirectory;
  store.initDefinitions();
  const Value policy = kDemoPasswordPolicy.toValue();
  return store.updateValue("PASSWORDS", "", policy) && store.updateValue("ADM_PASSWRD", "", policy);
}

bool addRow(int number, const Row& fields) {
  if (!catalogue::openTable(number, "APE")) return false;
  table::Table& t = *xbase::context().extension<table::WorkAreas>().table(number);
  const bool appended = t.appendBlank();
  if (appended) {
    for (const auto& [name, value] : fields) t.setField(t.layout().find(name), value);
    t.commit();
  }
  catalogue::closeTable(number);
  return appended;
}

// Every module's printing and printing onto forms, or none.
const std::string kPrintRights(26, '1');
const std::string kNoPrintRights(26, '0');

// The printer list every user starts with (the installation's value of
// PRINTERS, which a user's own list replaces), and the driver it names.
bool writePrinter(const std::string& base) {
  if (native::replaceFileAtomically(base + "/" + kPrintFile, "") != 0 ||
      native::replaceFileAtomically(base + "/QD/INSTAL/PRINTERS.CFG", kDriverFile) != 0)
    return false;
  output::PrinterRecord printer;
  printer.kind = output::PrinterKind::RawText;
  printer.target = std::string("\\") + kPrintFile;
  printer.listName = "DRUKARKA DO PLIKU";
  printer.driver = kPrinterDriver;
  session::IniFile values(session::ParameterStore::current().filePath(session::kValuesFile));
  values.writeString(session::kSystemSection, session::kPrintersParameter,
                     xbase::a2s(Value::makeArray({printer.toValue()})));
  return values.updateFile();
}

// The demo's users: the administrator, the clerk and the level-1 user, with
// their numbers (the level-1 user's kept clear of the numbers that follow).
struct UserKind {
  const char* identifier;
  const char* name;
  int level;
  int number;
};
constexpr UserKind kUsers[] = {
    {"ADMIN", "Administrator", 0, 0}, {"OPERATOR", "Operator magazynu", 3, 1}, {"SZEF", "Kierownik magazynu", 1, 9}};

std::string levels(int level) {
  std::string text(20, '6');
  text[kModule - 1] = static_cast<char>('0' + level);
  return text;
}

// The demo's parameters apart from the defaults: the document kinds the
// demonstration firm uses (receipts, issues, internal issues and receipts
// from production), or, in a demo with documents of every kind, every kind
// a user enters (the stocktaking differences need no switch); the
// warehouse month of today and the cards kept in the new złoty, the
// currency of every document the demo holds.
std::vector<xbase::MemVariable> demoParameters(bool everyKind) {
  static constexpr const char* kFirmsKinds[] = {"PZ", "WZ", "RW", "PW"};
  static constexpr const char* kEveryKind[] = {"PZ", "ZW", "PW", "WZ", "RW", "WD", "RS", "MM", "MW", "IN", "PC", "NK"};
  std::vector<xbase::MemVariable> parameters;
  using Kinds = std::span<const char* const>;
  for (const char* kind : everyKind ? Kinds(kEveryKind) : Kinds(kFirmsKinds))
    parameters.push_back({std::string("MEMD") + kind, Value("T")});
  parameters.push_back({"MKCMC", Value(xbase::localTimeText("%y%m"))});
  parameters.push_back({"MKCWAL0", Value("ZLN")});
  return parameters;
}

// The family's file: its defaults with the demo's own values of the family.
bool writeMemFile(const std::string& file, const char* prefix, const std::vector<xbase::MemVariable>& own) {
  std::vector<xbase::MemVariable> variables;
  for (const ParameterDefault& p : moduleParameterDefaults())
    if (p.name.starts_with(prefix)) variables.push_back({p.name, p.value});
  for (const xbase::MemVariable& o : own) {
    if (!o.name.starts_with(prefix)) continue;
    std::erase_if(variables, [&](const xbase::MemVariable& v) { return v.name == o.name; });
    variables.push_back(o);
  }
  return native::replaceFileAtomically(file, xbase::encodeMemFile(variables)) == 0;
}

// The demo firm's department: its name, tax numbers, address and tax office,
// as the JPK files of the firm need them (an example number, valid by its
// check digit, that belongs to no one).
bool writeDataSet() {
  bool ok = addRow(23, {{"SETGROUP", Value("DEMO")}, {"NAME", Value("ODDZIAL DEMO")}, {"GROUP", Value(1)},
                        {"NAZWA1", Value("FIRMA DEMONSTRACYJNA")}, {"NIP", Value("123-456-32-18")},
                        {"REGON", Value("123456785")}, {"WOJ", Value("mazowieckie")}, {"POWIAT", Value("Warszawa")},
                        {"GMINA", Value("Warszawa")}, {"ULICA", Value("ul. Polna 1")}, {"ULICA1", Value("Polna")},
                        {"NRDOMU", Value("1")}, {"MIASTO", Value("Warszawa")}, {"KOD_POCZ", Value("00-001")},
                        {"POCZTA", Value("Warszawa")}, {"KODUS", Value("1435")}});
  ok = ok && addRow(20, {{"SET", Value(1)}, {"NAME", Value("Magazyn demonstracyjny")}, {"SYSTEMS", Value("5")},
                         {"SETGROUP", Value("DEMO")}});
  int number = 0;
  for (const char* type : kClasses) {
    ++number;
    ok = ok && addRow(22, {{"CLASS", Value(number)}, {"NAME", Value(type)}, {"TYPE", Value(type)},
                           {"PATH", Value(kSetDirectory)}});
    ok = ok && addRow(21, {{"SET", Value(1)}, {"CLASS", Value(number)}, {"TYPE", Value(type)}});
  }
  return ok;
}

// The sales tables answer only while the full module's switch is on.
class FullModuleOn {
 public:
  FullModuleOn() : saved_(std::exchange(catalogue::catalogueState().fullModule, true)) {}
  ~FullModuleOn() { catalogue::catalogueState().fullModule = saved_; }
  FullModuleOn(const FullModuleOn&) = delete;
  FullModuleOn& operator=(const FullModuleOn&) = delete;

 private:
  bool saved_;
};

void writeSalesTables(std::vector<int>& notCreated) {
  const FullModuleOn salesSections;
  for (const SalesTable& sales : kSalesTables)
    if (!catalogue::createSuiteTable(sales.number, sales.baseFields)) notCreated.push_back(sales.number);
}

// The customers, the rates, the documents of every kind and the open
// stocktaking and repricing (in the last warehouse), made in the demo's
// own session; each left none when it could not be written.
void writeDemoActivity(const std::string& base, int warehouses, const std::vector<xbase::MemVariable>& parameters,
                       DemoInstallation& made) {
  DemoSession session(base, parameters);
  if (!session.valid()) return;
  const xbase::Date today = xbase::today();
  const std::optional<std::vector<std::string>> customers = writeDemoCustomers();
  if (!customers || !writeDemoRates(today)) return;
  made.documents = writeDemoDocuments(session.port(), today, warehouses, *customers);
  if (!made.documents) return;
  const std::string lastWarehouse = std::string(warehouses < 10 ? 2 : 1, ' ') + std::to_string(warehouses);
  made.periods = openDemoPeriods(lastWarehouse, made.documents->products);
}

}  // namespace

bool makesDemoActivity(const DemoDataSize& size) {
  constexpr long kLeastProducts = 12;
  constexpr long kLeastPositionsPerWarehouse = 100;
  return size.products >= kLeastProducts && size.warehouses > 0 &&
         size.positions / size.warehouses >= kLeastPositionsPerWarehouse;
}

bool holdsInstallation(const std::string& root) { return session::holdsUsersTable(root + "/QD/INSTAL/"); }

std::optional<DemoInstallation> makeDemoInstallation(const std::string& root, const DemoDataSize& size,
                                                     DemoPrinting printing) {
  const bool printsIntoFile = printing == DemoPrinting::IntoFile;
  if (holdsInstallation(root)) return std::nullopt;
  const std::string base = native::absolutePath(root);
  const std::string dataSet = base + "/DANE/F01/";
  // The module's own directory QD/GM stays empty.
  for (const char* directory : {"/QD/INSTAL", "/QD/GM", "/DANE/F01"})
    if (!native::createDirectories(base + directory)) return std::nullopt;
  catalogue::catalogueState().pathRoot = base;

  DemoInstallation made;
  std::string clerks;  // every user but the administrator, given every warehouse by its access list
  for (const UserKind& kind : kUsers) {
    made.users.push_back({kind.identifier, generatedPassword(), kind.level});
    const DemoUser& user = made.users.back();
    const std::string number = session::userNumberText(std::to_string(kind.number));
    if (kind.level > 0) clerks.append(clerks.empty() ? "" : " ").append(std::to_string(kind.number));
    if (!addRow(3, {{"NR_UZYTK", Value(number)}, {"IDENT", Value(user.identifier)},
                    {"NAZWISKO", Value(kind.name)},
                    {"HASLO", Value(session::passwordCheck(user.password, number))}, {"UPR", Value(levels(user.level))},
                    {"WYDRUK", Value(printsIntoFile ? kPrintRights : kNoPrintRights)},
                    {"SETS", Value("1")}, {"GROUPS", Value("1")}, {"AKTYWNY", Value(true)}}))
      return std::nullopt;
  }
  if (!writeDataSet() || !writePasswordPolicy(base + "/QD/INSTAL/") || (printsIntoFile && !writePrinter(base)))
    return std::nullopt;
  const std::vector<xbase::MemVariable> parameters = demoParameters(makesDemoActivity(size));
  const bool parametersWritten = writeMemFile(dataSet + "GMMEM.MEM", "MEM", parameters) &&
                                 writeMemFile(dataSet + "kcmem.mem", "MKC", parameters) &&
                                 writeMemFile(dataSet + "klmem.mem", "MKL", parameters);
  if (!parametersWritten) return std::nullopt;

  if (!catalogue::openTable(kDepartmentCodes, "APE")) return std::nullopt;
  catalogue::closeTable(kDepartmentCodes);
  if (!useDemoDataSet(base)) return std::nullopt;
  for (int number : kWarehouseTables) {
    if (catalogue::openTable(number, "APE")) catalogue::closeTable(number);
    else made.tablesNotCreated.push_back(number);
  }
  // The suite's customer tables, so that the card menu's customer register
  // works in the demo.
  if (!customers::createCustomerTables()) made.tablesNotCreated.push_back(customers::kCustomersTable);
  for (int number : kCustomerSideTables) {
    if (catalogue::openTable(number, "APE")) catalogue::closeTable(number);
    else made.tablesNotCreated.push_back(number);
  }
  writeSalesTables(made.tablesNotCreated);
  const catalogue::ClassDirectories& classes = catalogue::catalogueState().classDirectories;
  if (printsIntoFile &&
      !writeDemoForms(classes.directoryOf("ZR_FMG"), classes.directoryOf("ZR_FFA"), catalogue::installDirectory()))
    return std::nullopt;
  if (!writeDemoHelp()) return std::nullopt;
  if (size.products > 0)
    made.data = writeDemoData(size, xbase::today(), session::userNumberText("0"), clerks);
  if (made.data && makesDemoActivity(size)) writeDemoActivity(base, size.warehouses, parameters, made);
  return made;
}

}  // namespace gm::warehouse
