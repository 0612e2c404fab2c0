/*
 * Plays the CUPS commands by writing two shell scripts into a temporary directory and putting it
 * first on PATH. Scripts and object share only files there: `lp` leaves its arguments, data and a
 * count, which the accessors read back, and failWith leaves a file that `lp` looks for. PATH
 * belongs to the whole process, so programs must be started while the object lives, and objects
 * alive together must be destroyed in reverse order.
 */
#include "support/fake_cups.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/file_contents.h"

namespace gm::testing {
namespace {

void writeScript(const std::string& path, const std::string& body) {
  writeFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

}  // namespace

FakeCups::FakeCups(std::vector<std::string> queues, std::vector<std::string> disabled) {
  const char* path = std::getenv("PATH");
  savedPath_ = path ? path : "";
  const std::string dir = dir_.path();
  // The script finds its files beside itself through $0. When told to fail it still drains its
  // input, so the sender can finish writing, and exits before recording anything.
  writeScript(dir + "/lp",
              "d=\"$(dirname \"$0\")\"\n"
              "if [ -f \"$d/fail\" ]; then cat >/dev/null; cat \"$d/fail\" >&2; exit 1; fi\n"
              "printf '%s\\n' \"$@\" > \"$d/lp.args\"\n"
              "cat > \"$d/lp.data\"\n"
              "echo x >> \"$d/lp.count\"\n");
  std::string list, states, known;
  for (const std::string& queue : queues) list += "echo '" + queue + "'\n";
  // Disabled queues are known to `-p` even when absent from `queues`, but `-e` does not list them.
  // Names stand in single quotes, so they must not contain one.
  for (const auto* names : {&queues, &disabled})
    for (const std::string& queue : *names) known += " '" + queue + "'";
  for (const std::string& queue : disabled) states += "[ \"$2\" = '" + queue + "' ] && echo \"printer $2 disabled since today\"\n";
  writeScript(dir + "/lpstat",
              "case \"$1\" in\n"
              "-e)\n" + list + ";;\n"
              "-d) echo 'system default destination: " + (queues.empty() ? std::string() : queues.front()) + "';;\n"
              "-p)\n"
              "for q in" + known + "; do [ \"$q\" = \"$2\" ] && {\n" + states +
                  "echo \"printer $2 is idle.\"; exit 0; }; done\n"
              "echo \"lpstat: Invalid destination name in list \\\"$2\\\"\" >&2; exit 1;;\n"
              "esac\nexit 0\n");
  ::setenv("PATH", (dir + ":" + savedPath_).c_str(), 1);
}

FakeCups::~FakeCups() { ::setenv("PATH", savedPath_.c_str(), 1); }

void FakeCups::failWith(const std::string& message) { writeFile(dir_.file("fail"), message + "\n"); }

std::vector<std::string> FakeCups::lastArguments() const {
  std::vector<std::string> arguments;
  std::istringstream lines(readFile(dir_.file("lp.args")));
  for (std::string line; std::getline(lines, line);) arguments.push_back(line);
  return arguments;
}

std::string FakeCups::lastJob() const { return readFile(dir_.file("lp.data")); }

// Each accepted job appends "x" and a newline, so 6 bytes mean 3 jobs; failed calls add nothing.
int FakeCups::jobCount() const { return static_cast<int>(readFile(dir_.file("lp.count")).size() / 2); }

}  // namespace gm::testing
