// The sections of the error report, each a run of CR LF ended lines: the
// session information, the error with the system lines, the arguments, the
// users, the call stack (report_sections.cpp), and the tables, the
// environment, the screen and the settings store (report_environment.cpp).
// error_report.h puts them together.
//
// Read the current context (session extensions, work areas, console, call
// stack); not thread-safe.
#pragma once

#include <string>

#include "library/session/secret_masking.h"
#include "platform/xbase/date.h"
#include "platform/xbase/error.h"

namespace gm::session {

struct ErrorSession;

// The local date and time of the moment ("hh:mm:ss").
struct Moment {
  xbase::Date date;
  std::string time;
};
Moment currentMoment();

std::string informationSection(const ErrorSession& session);
// The error lines with the system lines, up to (not including) the closing
// star rule or the arguments.
std::string errorSection(const xbase::Error& error, const Moment& moment);
// "Arguments:" and one line per argument when the error has any, else the
// closing star rule of the error section. Secret values are masked.
std::string argumentsSection(const xbase::ValueList& args, const SecretMask& mask);
std::string usersSection(const ErrorSession& session);
// The current call stack from the innermost routine outwards.
std::string callStackSection();

std::string tablesSection();
std::string environmentSection();
std::string screenSection();
// The program's keys of the settings store; values under secret-looking
// names are masked.
std::string registrySection();

}  // namespace gm::session
