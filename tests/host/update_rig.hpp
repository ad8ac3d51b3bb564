#pragma once
// The update server of the host tests: throw-away keys and a CA made by the
// rig's scripts, and tests/updates/update_server.py serving the routes that a
// test writes, on free loopback ports.
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/updater/config.hpp"
#include "files_test_support.hpp"
#include "process_support.hpp"
#include "shell/json.hpp"

namespace quorvane::test {

inline const std::string kUpdateRig = QUORVANE_UPDATE_RIG;

class UpdateServer {
 public:
  UpdateServer() {
    keys_ok_ = run_process({"bash", kUpdateRig + "/make-keys.sh", folder_.path().string()}) == 0;
    set_routes(Json::object());
    server_ = ChildProcess(spawn_process({"/usr/bin/python3", kUpdateRig + "/update_server.py", "--routes",
                                          folder_ / "routes.json", "--cert", folder_ / "server.pem", "--key",
                                          folder_ / "server.key", "--port-file", folder_ / "ports", "--log",
                                          folder_ / "requests.log"},
                                         folder_ / "server.out"));
    eventually([&] { return present(folder_.path() / "ports"); });
    std::ifstream(folder_.path() / "ports") >> port_ >> silent_port_;
  }

  bool ready() const { return keys_ok_ && port_ > 0 && silent_port_ > 0; }
  std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }
  std::string silent_base() const { return "https://127.0.0.1:" + std::to_string(silent_port_); }
  std::string path(std::string_view name) const { return folder_ / name; }
  std::string key_b64(std::string_view pair = "update") const {
    return read_file(folder_.path() / (std::string(pair) + ".pub.b64"));
  }

  // Copies a file into the served folder under name.
  void serve_file(std::string_view name, std::string_view bytes) const { write_file(folder_.path() / name, bytes); }

  // The base64 .minisig of a served file, signed with that key pair
  // (flags "-l": the legacy form, not prehashed).
  std::string sign(std::string_view name, std::string_view pair = "update", std::string_view flags = "") const {
    const std::string out = folder_ / (std::string(name) + ".sig.b64");
    const std::string command = "bash '" + kUpdateRig + "/sign.sh' '" + (folder_ / (std::string(pair) + ".key")) +
                                "' '" + (folder_ / name) + "' " + std::string(flags) + " > '" + out + "'";
    run_process({"sh", "-c", command});
    return read_file(out);
  }

  void set_routes(const Json& routes) const { write_file(folder_.path() / "routes.json", routes.dump()); }

  std::vector<std::string> requests() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_.path() / "requests.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A configuration that trusts the rig's CA and key, with short waits.
  commands::updater::UpdaterConfig config(const std::string& program, std::string version = "0.8.5") const {
    commands::updater::UpdaterConfig c;
    c.base_url = base();
    c.public_key = key_b64();
    c.current_version = std::move(version);
    c.program = program;
    c.ca_file = folder_ / "ca.pem";
    c.limits.connect_seconds = 2;
    c.limits.low_speed_seconds = 2;
    return c;
  }

 private:
  TempFolder folder_;
  bool keys_ok_ = false;
  int port_ = 0;
  int silent_port_ = 0;
  ChildProcess server_;
};

}  // namespace quorvane::test
