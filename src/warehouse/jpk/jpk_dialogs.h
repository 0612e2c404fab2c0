// The dialogs of the JPK_MAG export, read on the current console: the
// period (" Zakres dat raportu "), the warehouse and the scope ("Wybierz
// Magazyn", JESTMG's check), the company data of the file's subject
// (" Dane firmy do pliku JPK_MAG (1)", starting from the department's
// row of SETGROUP; the answers serve this file only) and the file to
// write: a text-mode save box over the folder of "Katalog dla JPK:" and
// the proposed name, the extension ".XML" added when none is typed.
//
// Esc in any of them, or no console, gives none. Acts on the current
// context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "warehouse/jpk/jpk_export.h"

namespace gm::jpk {

std::optional<ExportAnswers> askExportAnswers();

// JPKDAT: the period, from the first day of the current quarter to today
// at first; "     Do:" is accepted only when not before "Data Od:".
bool askPeriod(xbase::Date& from, xbase::Date& to);

// JESTMG: whether the warehouse exists; "Nie ma magazynu *" + code + "*" otherwise.
bool warehouseExists(std::string_view code);

// The company row's answers of the department of the current data set,
// from SETGROUP (blank when there is none); `folder` gets PATHJPK.
Subject companySubject(std::string& folder);

}  // namespace gm::jpk
