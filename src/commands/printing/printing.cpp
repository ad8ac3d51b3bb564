#include "commands/printing/printing.hpp"

#include "commands/not_built.hpp"

namespace quorvane::commands::printing {
Result<Json> print(const std::string&, const std::vector<std::uint8_t>&) { return not_built("System printing"); }
Result<Json> get_all_printers() { return not_built("System printing"); }
Result<Json> print_image_to_printer(const std::string&, const std::vector<std::uint8_t>&, std::uint32_t,
                                    std::uint32_t) {
  return not_built("System printing");
}
}  // namespace quorvane::commands::printing
