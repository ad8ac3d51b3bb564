/*
 * Checks a PNG and its paper size, looks the named printer up among the CUPS destinations and
 * submits the bytes as one job on custom-sized paper. The checks that need no scheduler come
 * first, so a refused image or size opens no connection. One session then serves both the lookup
 * and the submission. Failures leave through failed(), which logs the text with a prefix and
 * returns the same text bare as the error.
 */
#include "commands/print_lp/print_lp.hpp"

#include <algorithm>
#include <array>
#include <optional>

#include "app/debug_form.hpp"
#include "commands/print_lp/texts.hpp"
#include "commands/printing/cups_session.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::print_lp {
namespace {

namespace log = shell::log;
using printing::CupsSession;
using printing::Destination;

Error failed(std::string text) {
  log::error(texts::kTarget, texts::failure_line(text));
  return fail(std::move(text));
}

// Why the job cannot be sent at all, before CUPS is asked.
std::optional<std::string> refusal(const std::vector<std::uint8_t>& png, std::uint32_t width_mm,
                                   std::uint32_t height_mm) {
  if (!looks_like_png(png)) return std::string(texts::kNotPng);
  // Both limits are allowed values: 20 and 200 pass, 19 and 201 are refused.
  if (width_mm < kLeastWidthMm || width_mm > kMostWidthMm) {
    return texts::width_out_of_range(width_mm, kLeastWidthMm, kMostWidthMm);
  }
  if (height_mm == 0) return std::string(texts::kNoHeight);
  return std::nullopt;
}

}  // namespace

// The shortest accepted input is 16 + 13 + 4 = 33 bytes. The size test has to stay first, because
// std::equal reads 16 bytes from `bytes` without checking its end.
bool looks_like_png(const std::vector<std::uint8_t>& bytes) {
  static constexpr std::array<std::uint8_t, 16> kStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Signature, header chunk (13 bytes of data) and its checksum.
  return bytes.size() >= kStart.size() + 13 + 4 && std::equal(kStart.begin(), kStart.end(), bytes.begin());
}

Result<Json> print_image_to_printer(const std::string& printer_name, const std::vector<std::uint8_t>& png_data,
                                    std::uint32_t width_mm, std::uint32_t height_mm) {
  log::info(texts::kTarget, texts::printing_image(printer_name, width_mm, height_mm, png_data.size()));
  if (auto cause = refusal(png_data, width_mm, height_mm)) {
    return failed(texts::library_failed(printer_name, app::quoted_form(*cause)));
  }

  CupsSession cups;
  // Only a warning: without a connection the list below is empty, and the call ends with the
  // not_found text.
  if (!cups.connected()) log::warn(texts::kTarget, texts::scheduler_unreachable(cups.server()));
  const std::vector<Destination> destinations = cups.destinations();
  // Points into `destinations`, so that vector must stay alive and unchanged until submit() has
  // returned.
  const Destination* found = printing::find_printer(destinations, printer_name);
  if (!found) return failed(texts::not_found(printer_name));
  log::info(texts::kTarget, texts::printer_found(printer_name, found->cups_name));

  const printing::JobOptions options = {
      {"media", texts::media(width_mm, height_mm)},
      {"orientation-requested", "3"},
      {"fit-to-page", "true"},
  };
  const printing::Submission job = cups.submit(*found, png_data, texts::kJobTitle, options);
  if (!job.ok()) {
    // The scheduler's own words go to the log only; the returned error carries the fixed cause in
    // job.failure.
    log::error(texts::kTarget, texts::cups_said(job.detail));
    return failed(texts::library_failed(printer_name, app::quoted_form(job.failure)));
  }
  log::info(texts::kTarget, texts::sent(printer_name, width_mm, height_mm));
  return Json(nullptr);
}

}  // namespace quorvane::commands::print_lp
