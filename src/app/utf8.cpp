/*
 * Validates by explicit length, so the text needs no terminating NUL.
 */
#include "app/utf8.hpp"

#include <glib.h>

namespace quorvane::app {

bool is_valid_utf8(std::string_view text) {
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

}  // namespace quorvane::app
