#pragma once
// Bookkeeping of one orderly close: the windows whose pages were asked to
// write what is pending, and the one action that ends the close once each has
// answered or the bound has passed. A page that must ask its user first holds
// the close (the bound no longer applies), and may then cancel it.
#include <functional>
#include <set>
#include <string>

namespace quorvane::shell {

class CloseHandshake {
 public:
  bool active() const { return active_; }
  bool held() const { return held_; }
  // Waits for every label; with none, finish runs at once. Ignored while active.
  void begin(std::set<std::string> labels, std::function<void()> finish);
  // The page of that window is ready.
  void ready(const std::string& label);
  // The page of that window asks its user: the close waits without a bound.
  void hold(const std::string& label);
  // The page of that window keeps it open: the close ends without finishing,
  // and a later request begins a new one.
  void cancel(const std::string& label);
  // The bound has passed: finish without waiting any longer, unless held.
  void expire();

 private:
  void end();

  bool active_ = false;
  bool held_ = false;
  std::set<std::string> waiting_;
  std::function<void()> finish_;
};

}  // namespace quorvane::shell
