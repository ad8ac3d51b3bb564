/*
 * Keeps a set of window labels that begin fills and ready shrinks; end is the common exit, reached
 * when the set is empty or the bound expires.
 */
#include "shell/close_handshake.hpp"

namespace quorvane::shell {

void CloseHandshake::begin(std::set<std::string> labels, std::function<void()> finish) {
  if (active_) return;
  active_ = true;
  held_ = false;
  waiting_ = std::move(labels);
  finish_ = std::move(finish);
  if (waiting_.empty()) end();
}

void CloseHandshake::ready(const std::string& label) {
  if (!active_) return;
  waiting_.erase(label);
  if (waiting_.empty()) end();
}

void CloseHandshake::hold(const std::string& label) {
  // end clears finish_ but leaves active_ set, so testing both tells a running close from an ended
  // one.
  if (active_ && finish_ && waiting_.contains(label)) held_ = true;
}

void CloseHandshake::cancel(const std::string& label) {
  if (!active_ || !finish_ || !waiting_.contains(label)) return;
  active_ = false;
  held_ = false;
  waiting_.clear();
  finish_ = nullptr;
}

void CloseHandshake::expire() {
  if (active_ && !held_) end();
}

void CloseHandshake::end() {
  waiting_.clear();
  held_ = false;
  // Moved out before it runs, so a call back into this object cannot run it twice.
  auto finish = std::move(finish_);
  finish_ = nullptr;
  // Stays active: a close that has ended is not begun again.
  if (finish) finish();
}

}  // namespace quorvane::shell
