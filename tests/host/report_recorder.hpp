#pragma once
// The loopback HTTPS recorder of error-report requests (tests/rigs), run as a
// child process: its port, its certificate, and the requests recorded so far.
#include <sstream>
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
    child_ = ChildProcess(spawn_process({"node", QUORVANE_RIGS "/report-recorder.mjs", folder_.path().string(), answer,
                                         retry_after},
                                        folder_ / "recorder.log"));
    eventually([&] { return present(folder_.path() / "port"); });
    port_ = std::atoi(read_file(folder_.path() / "port").c_str());
  }

  int port() const { return port_; }
  // The recorder's certificate, to be trusted by its clients.
  std::string certificate() const { return folder_ / "cert.pem"; }
  std::string dsn(const std::string& project = "42") const {
    return "https://0123456789abcdef0123456789abcdef@127.0.0.1:" + std::to_string(port_) + "/" + project;
  }

  std::vector<Json> requests() const {
    std::vector<Json> out;
    // Only whole lines: the recorder may be writing the last one.
    std::string text = read_file(folder_.path() / "requests.jsonl");
    text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    std::istringstream lines(text);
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
