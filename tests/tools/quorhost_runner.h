// The host program run as the tests run it: in a child process, its standard
// output and error caught in files of the test's directory, standard input
// from a file when one is given, QUORHOST_SAMPLE_DIR set or removed, and
// further environment variables set; what it wrote and how it ended.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace hostfx {

struct Outcome {
  int status = -1;      // the exit status; -1 when it did not exit
  bool waited = false;  // the child was waited for
  std::string out, err;
};

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct HostRun {
  std::vector<std::string> args;
  std::string stdinPath;                 // empty: the test's own standard input
  std::optional<std::string> sampleDir;  // none: QUORHOST_SAMPLE_DIR removed
  std::vector<std::pair<std::string, std::string>> env;
};

inline Outcome runHost(const std::string& dir, const HostRun& run) {
  const std::string out = dir + "/stdout.txt", err = dir + "/stderr.txt";
  const pid_t pid = fork();
  if (pid == 0) {
    const int fi = run.stdinPath.empty() ? 0 : open(run.stdinPath.c_str(), O_RDONLY);
    const int fo = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fe = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fi < 0 || fo < 0 || fe < 0) _exit(127);
    if (!run.stdinPath.empty()) dup2(fi, 0);
    dup2(fo, 1);
    dup2(fe, 2);
    if (run.sampleDir) setenv("QUORHOST_SAMPLE_DIR", run.sampleDir->c_str(), 1);
    else unsetenv("QUORHOST_SAMPLE_DIR");
    for (const auto& [name, value] : run.env) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(QUORHOST_PATH)};
    for (const std::string& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(QUORHOST_PATH, argv.data());
    _exit(127);
  }
  Outcome r;
  int status = 0;
  r.waited = pid > 0 && waitpid(pid, &status, 0) == pid;
  if (r.waited && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

}  // namespace hostfx
