#include "sentry/sentry.hpp"

#include "shell/log.hpp"

namespace quorvane::sentry {
void init_sentry(shell::AppHandle&) {
  shell::log::info("quorvan_lib::sentry", "ℹ️ SENTRY - Error reporting is not built yet; nothing is sent");
}
}  // namespace quorvane::sentry
