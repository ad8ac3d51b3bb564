#pragma once
// System printers as CUPS lists them: their shown name, state and default
// mark, and the lookup of a printer by the name the interface gives.
#include <string>
#include <string_view>
#include <vector>

#include "shell/json.hpp"

namespace quorvane::commands::printing {

// One CUPS destination.
struct Destination {
  std::string cups_name;  // the queue's name: jobs go there
  std::string name;       // "printer-info", trimmed
  std::string state;      // READY, OFFLINE, PAUSED, PRINTING or UNKNOWN
  bool is_default = false;
  bool is_class = false;  // a class of printers rather than one printer
};

// From the destination's "printer-state" and "printer-state-reasons" options
// (either may be null).
std::string printer_state(const char* state, const char* reasons);

// Without leading and trailing white space.
std::string trimmed(std::string_view text);

// The first destination whose name or CUPS name equals `name` exactly.
const Destination* find_printer(const std::vector<Destination>& destinations, std::string_view name);

// The shown names in their debug form: ["A", "B"].
std::string available_names(const std::vector<Destination>& destinations);

// The printer record the interface receives: {"name", "state", "is_default"}.
Json printer_dto(const Destination& destination);

}  // namespace quorvane::commands::printing
