#include "support/perl_xbase.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/temp_dir.h"

namespace gm::testing {
namespace {

// The argument quoted for the shell.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

bool perlXBaseAvailable() { return std::system("perl -MXBase -MXBase::Index -e 1 >/dev/null 2>&1") == 0; }

std::string runPerl(const std::string& script, const std::vector<std::string>& arguments) {
  TempDir scratch;
  const std::string file = scratch.file("reader.pl");
  std::ofstream(file) << script;
  std::string command = "perl " + quoted(file);
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  command += " 2>&1";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return "popen failed";
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

}  // namespace gm::testing
