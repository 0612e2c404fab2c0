/*
 * Formats the session, the error, its arguments, the users and the call stack as report text.
 * Neighbouring sections share their star rules: errorSection leaves its end open, and
 * argumentsSection either closes it with a rule or continues with the argument list, so it must
 * follow directly. usersSection ends with the rule that sets off callStackSection, which has none
 * of its own. The moment is passed in, so one clock reading can serve several parts of a report.
 */
#include "library/session/report_sections.h"

#include "library/session/error_session.h"
#include "library/session/error_texts.h"
#include "library/session/module_identity.h"
#include "library/session/report_layout.h"
#include "platform/codepage/unicode.h"
#include "platform/native/system_info.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"

namespace gm::session {
namespace {

using xbase::Value;

constexpr std::size_t kArgumentTextLength = 40;
constexpr std::size_t kStackRoutineWidth = 12;
constexpr std::size_t kStackLineWidth = 6;

std::string systemLines() {
  const auto [major, minor] = native::kernelVersion();
  // The pointer size tells the width of the running program, not of the system: a 32-bit build on
  // a 64-bit system prints "32-bity".
  return reportLine("Major: " + padLeft(std::to_string(major), 2) + " Minor: " + padLeft(std::to_string(minor), 2)) +
         reportLine(sizeof(void*) == 8 ? "64-bity" : "32-bity");
}

std::string argumentText(const Value& value, const SecretMask& mask) {
  // The mask is asked about the whole value, not the text cut to 40 characters, so the cut cannot
  // change whether a value counts as secret.
  const auto shown = [&](std::string text) { return mask.covers(value) ? std::string(kMasked) : text; };
  // The labels are padded to end in the same column, ten characters wide; a new kind should keep
  // that width.
  switch (value.kind()) {
    case Value::Kind::Nil: return "       NIL";
    case Value::Kind::Array: return "     Array  (" + std::to_string(value.array().size()) + ")";
    case Value::Kind::Block: return "     Block";
    case Value::Kind::Char: return " Character: " + shown(value.str().substr(0, kArgumentTextLength));
    case Value::Kind::Memo: return "      Memo: " + shown(value.str().substr(0, kArgumentTextLength));
    case Value::Kind::Date: return "      Date: " + xbase::toDtos(value.date());
    case Value::Kind::Logical: return std::string("   Logical  (.") + (value.logical() ? "T" : "F") + ".)";
    case Value::Kind::Number: return "   Numeric: " + shown(numberText(value.num()));
    case Value::Kind::Object: return "    Object: " + std::string(value.object()->className());
  }
  return "   Unknown";
}

}  // namespace

Moment currentMoment() {
  // Date and time come from one reading, so they cannot fall on different sides of midnight.
  const xbase::LocalNow now = xbase::localNow();
  return {now.date, now.clockText()};
}

std::string informationSection(const ErrorSession& session) {
  std::string text = starRule();
  for (std::size_t i = 0; i < session.companyLines.size(); ++i) {
    const std::string& line = session.companyLines[i];
    // The first line is printed even when blank, later ones only when they hold something: "", "
    // " and "Street" give an empty line and "Street".
    if (i == 0 || line.find_first_not_of(' ') != std::string::npos) text += reportLine(line);
  }
  // Without a user the label is still printed, with nothing after it.
  return text + reportLine("Uprawnienia:" + (session.user ? session.user->accessLevel : std::string()));
}

std::string errorSection(const xbase::Error& error, const Moment& moment) {
  const ModuleIdentity& module = moduleIdentity();
  std::string text = starRule();
  // __VERSION__ is a string literal predefined by GCC and Clang and is joined to the text before
  // it at compile time, so a compiler without it cannot build this line.
  text += reportLine("Compiler:    C++ " __VERSION__);
  text += reportLine("Date:        " + xbase::formatDate(moment.date, xbase::context().settings.dateFormat) + " " +
                     moment.time);
  text += reportLine("Module:      " + module.shortName + "/" + module.longName + "/" + module.frameTitle);
  text += reportLine("Mod.version: " + module.version + " " + module.buildStamp);
  text += reportLine(std::string("Lib.version: ") + kLibraryVersion + " " + kLibraryBuildStamp);
  text += reportLine("Severity:    " + severityName(error.severity));
  text += reportLine("Subsystem:   " + error.subSystem);
  text += reportLine("subCode:     " + std::to_string(error.subCode));
  text += reportLine("genCode:     " + std::to_string(static_cast<int>(error.genCode)));
  text += reportLine("fileName:    " + (error.fileName.empty() ? std::string() : " " + error.fileName));
  text += reportLine("osCode:      " + std::to_string(error.osCode) + " " + dosErrorText(error.osCode));
  text += systemLines();
  text += reportLine("Desctiption: " + error.description);
  return text + reportLine("Operation:   " + error.operation);
}

std::string argumentsSection(const xbase::ValueList& args, const SecretMask& mask) {
  // This rule closes the block that errorSection left open.
  if (args.empty()) return starRule();
  std::string text = reportLine("Arguments:");
  for (std::size_t i = 0; i < args.size(); ++i)
    text += reportLine(padLeft(std::to_string(i + 1), 10) + argumentText(args[i], mask));
  return text;
}

std::string usersSection(const ErrorSession& session) {
  std::string text = reportLine(codepage::pl852("Pracujący użytkownicy:"));
  // The user list is an optional callback. When it is not set, the heading and the closing rule
  // still appear with no lines between them.
  if (session.loggedInUsers)
    for (const SessionUser& user : session.loggedInUsers())
      text += reportLine(std::to_string(user.number) + "*" + user.identifier + "*" + user.name);
  return text + starRule();
}

std::string callStackSection() {
  const auto& stack = xbase::context().callStack();
  std::string text = reportLine("CallStack:");
  int position = 0;
  for (auto frame = stack.rbegin(); frame != stack.rend(); ++frame)
    text += reportLine(padLeft(std::to_string(++position), 3) + ". " + padRight(frame->routine, kStackRoutineWidth) +
                       padRight("(" + std::to_string(frame->line) + ")", kStackLineWidth));
  return text;
}

}  // namespace gm::session
