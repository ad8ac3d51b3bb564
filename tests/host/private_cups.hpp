#pragma once
// A private CUPS scheduler for one test (tests/cups/private-cupsd.sh): queues
// "Capture" (shown "  Receipt Raw  ", the default) and "Paused" (shown
// "Paused One", stopped), each job kept by the capture backend. The process's
// CUPS clients, temporary folder and home point at it while it lives.
#include <cups/cups.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files_test_support.hpp"

namespace quorvane::test {

class PrivateCups {
 public:
  PrivateCups() {
    if (const char* home = std::getenv("HOME")) home_ = home;
    fs::create_directories(client_tmp());
    started_ = rig("start");
    ::setenv("CUPS_SERVER", socket().c_str(), 1);
    ::setenv("HOME", (folder_.path() / "home").c_str(), 1);
    ::setenv("TMPDIR", client_tmp().c_str(), 1);
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    cupsSetServer(socket().c_str());
  }
  ~PrivateCups() {
    stop();
    cupsSetServer(nullptr);
    ::unsetenv("TMPDIR");
    ::unsetenv("CUPS_SERVER");
    if (home_) ::setenv("HOME", home_->c_str(), 1);
  }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool started() const { return started_; }
  void stop() { rig("stop"); }

  std::string socket() const { return (folder_.path() / "run/cups.sock").string(); }
  // Where the commands write their job files.
  fs::path client_tmp() const { return folder_.path() / "client-tmp"; }

  // Runs an administration command (lpadmin, cupsdisable, ...) against it.
  bool admin(const std::string& command) const { return std::system(command.c_str()) == 0; }

  // Every job the scheduler knows, finished or not (one line each).
  std::vector<std::string> jobs() const {
    std::vector<std::string> lines;
    std::istringstream in(output_of("lpstat -W all -o"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // The backend's record of job n ("job=…\ntitle=…\noptions=…\nqueue=…"), once it has it.
  std::optional<std::string> captured_meta(int n) const {
    const fs::path meta = folder_.path() / "out" / ("job-" + std::to_string(n) + ".meta");
    for (int i = 0; i < 300 && !present(meta); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!present(meta)) return std::nullopt;
    return read_file(meta);
  }
  std::string captured_data(int n) const {
    return read_file(folder_.path() / "out" / ("job-" + std::to_string(n) + ".data"));
  }

 private:
  bool rig(const char* action) const {
    const std::string command =
        std::string("bash '") + QUORVANE_CUPS_RIG + "' " + action + " '" + folder_.path().string() + "'";
    return std::system(command.c_str()) == 0;
  }

  static std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
      ::pclose(pipe);
    }
    return out;
  }

  TempFolder folder_;
  std::optional<std::string> home_;
  bool started_ = false;
};

// The value of one line "key=value" of a capture record.
inline std::string meta_value(const std::string& meta, const std::string& key) {
  std::istringstream in(meta);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return {};
}

}  // namespace quorvane::test
