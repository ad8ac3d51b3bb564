/*
 * Turns the option strings of CUPS into the states, names and records used by the printing
 * commands, and finds a printer by name. The functions share no state and depend on their
 * arguments alone.
 */
#include "commands/printing/destinations.hpp"

#include <charconv>
#include <cstring>

#include "app/debug_form.hpp"

namespace quorvane::commands::printing {
namespace {

// Compares whole entries of a comma-separated list: "media-low, offline-report" matches in the
// second round, while "offline-report-x" does not match.
bool has_reason(std::string_view reasons, std::string_view wanted) {
  while (!reasons.empty()) {
    const std::size_t comma = reasons.find(',');
    // Without a comma, substr takes all that is left, so the last entry is tested before the loop
    // ends.
    if (trimmed(reasons.substr(0, comma)) == wanted) return true;
    if (comma == std::string_view::npos) break;
    reasons.remove_prefix(comma + 1);
  }
  return false;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string printer_state(const char* state, const char* reasons) {
  // Tested before the number, so an offline printer whose state is 3 is OFFLINE and not READY.
  if (reasons && has_reason(reasons, "offline-report")) return "OFFLINE";
  if (!state) return "UNKNOWN";
  int value = 0;
  const char* end = state + std::strlen(state);
  auto [rest, error] = std::from_chars(state, end, value);
  // The whole string must be a number: "3" passes, while "3x" and an empty string give UNKNOWN.
  if (error != std::errc() || rest != end) return "UNKNOWN";
  switch (value) {
    case 3: return "READY";
    case 4: return "PRINTING";
    case 5: return "PAUSED";
    default: return "UNKNOWN";
  }
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return std::string(text);
}

const Destination* find_printer(const std::vector<Destination>& destinations, std::string_view name) {
  for (const Destination& d : destinations) {
    // Both names are tested on one destination before the next, so an earlier shown name wins over
    // a later queue name. The pointer is valid only while the vector is alive and unchanged.
    if (d.name == name || d.cups_name == name) return &d;
  }
  return nullptr;
}

std::string available_names(const std::vector<Destination>& destinations) {
  std::vector<std::string> names;
  names.reserve(destinations.size());
  for (const Destination& d : destinations) names.push_back(d.name);
  return app::debug_list(names);
}

Json printer_dto(const Destination& destination) {
  Json dto = Json::object();
  dto["name"] = destination.name;
  dto["state"] = destination.state;
  dto["is_default"] = destination.is_default;
  return dto;
}

}  // namespace quorvane::commands::printing
