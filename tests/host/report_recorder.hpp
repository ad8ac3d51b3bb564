#pragma once
// The loopback recorder of error-report requests (tests/recorder), run as a
// child process: its port, and the requests it has recorded so far.
#include <string>
#include <vector>

#include "files_test_support.hpp"
#include "process_support.hpp"
#include "shell/json.hpp"

namespace quorvane::test {

class ReportRecorder {
 public:
  // answer: "ok", "429", "500" or "never".
  explicit ReportRecorder(const std::string& answer = "ok", const std::string& retry_after = "60") {
    child_ = ChildProcess(spawn_process({"node", QUORVANE_REPORT_RECORDER, folder_ / "requests.jsonl", answer,
                                         retry_after},
                                        folder_ / "port"));
    eventually([&] { return read_file(folder_.path() / "port").find('\n') != std::string::npos; });
    port_ = std::atoi(read_file(folder_.path() / "port").c_str());
  }

  int port() const { return port_; }
  std::string dsn(const std::string& project = "42") const {
    return "http://0123456789abcdef0123456789abcdef@127.0.0.1:" + std::to_string(port_) + "/" + project;
  }

  std::vector<Json> requests() const {
    std::vector<Json> out;
    std::istringstream lines(read_file(folder_.path() / "requests.jsonl"));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) out.push_back(Json::parse(line));
    return out;
  }

  // Waits until at least n requests were recorded.
  bool wait_for(std::size_t n) const {
    return eventually([&] { return requests().size() >= n; });
  }

 private:
  TempFolder folder_;
  ChildProcess child_;
  int port_ = 0;
};

}  // namespace quorvane::test
