/*
 * Runs a speech program as a child process and turns the WAV it prints into samples. Words and
 * settings go out as arguments, the sound comes back through a pipe into memory, and ReadWav16
 * decodes it once the child has exited with status 0. Each failure sets `error` and returns false.
 */
#include "Speech.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace kolva::audiosynth {

bool Speak(const std::string& program, const SpeechLine& line, PcmData& out, std::string& error) {
  // The text is passed as the last argument, where a leading '-' would be taken for an option.
  if (line.text.empty() || line.text[0] == '-') {
    error = "the words to say must not start with '-'";
    return false;
  }
  int pipeFds[2] = {-1, -1};
  if (pipe(pipeFds) != 0) {
    error = "cannot make a pipe";
    return false;
  }
  const std::string speed = std::to_string(line.speed);
  const std::string pitch = std::to_string(line.pitch);
  std::vector<std::string> args = {program, "-v", line.voice, "-s", speed, "-p", pitch, "--stdout", line.text};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // argv only points into the strings of args, so args must stay unchanged until the spawn.
  for (auto& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds this write end, read would never report end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    error = "cannot start " + program;
    return false;
  }
  std::vector<unsigned char> bytes;
  unsigned char buffer[65536];
  for (;;) {
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got > 0) {
      bytes.insert(bytes.end(), buffer, buffer + got);
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after draining the pipe: a child blocked on a full pipe would never exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = program + " failed";
    return false;
  }
  if (!ReadWav16(bytes, out) || out.channels != 1 || out.samples.empty()) {
    error = program + " printed no mono 16-bit WAV";
    return false;
  }
  return true;
}

}  // namespace kolva::audiosynth
