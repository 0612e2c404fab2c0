/*
 * Starts child programs through posix_spawnp and collects their exit status. A pid from
 * spawnProgram belongs to the caller, who passes it to waitForProgram once; runProgram does both.
 */
#include "platform/native/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace gm::native {

int spawnProgram(const std::vector<std::string>& arguments, int input, int output, int error) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int descriptors[] = {input, output, error};
  for (int target = 0; target < 3; ++target) {
    if (descriptors[target] >= 0) {
      posix_spawn_file_actions_adddup2(&actions, descriptors[target], target);
    } else {
      posix_spawn_file_actions_addopen(&actions, target, "/dev/null", target == 0 ? O_RDONLY : O_WRONLY, 0);
    }
  }
  // Comes after the dup2 actions: file actions run in the order added, and closing first would
  // take away the descriptors they copy from.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns its error instead of setting errno; copying it after the destroy call
  // keeps that call from overwriting it.
  if (failed != 0) {
    errno = failed;
    return -1;
  }
  return pid;
}

int waitForProgram(int pid) {
  int status = 0;
  // A signal handled during the wait interrupts it without the child having ended, so the wait
  // starts again.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runProgram(const std::vector<std::string>& arguments) {
  // An empty vector would leave argv[0] null as the program name.
  if (arguments.empty()) return -1;
  const int pid = spawnProgram(arguments, -1, -1, -1);
  return pid < 0 ? -1 : waitForProgram(pid);
}

}  // namespace gm::native
