/*
 * Answers the printer list as JSON and sends raw bytes to one printer, each call over a session of
 * its own. Both get their destinations from listed(), which warns and yields an empty list when
 * the scheduler is out of reach. The list command then answers an empty array, while print ends
 * with the not_found text.
 */
#include "commands/printing/printing.hpp"

#include "app/debug_form.hpp"
#include "commands/printing/cups_session.hpp"
#include "commands/printing/texts.hpp"
#include "shell/log.hpp"

namespace quorvane::commands::printing {
namespace {

namespace log = shell::log;

std::vector<Destination> listed(CupsSession& cups) {
  if (!cups.connected()) log::warn(texts::kTarget, texts::scheduler_unreachable(cups.server()));
  return cups.destinations();
}

// The log gets the text with its prefix, the caller the same text without it.
Error failed(std::string text) {
  log::error(texts::kTarget, texts::failure_line(text));
  return fail(std::move(text));
}

}  // namespace

Json get_all_printers() {
  log::info(texts::kTarget, texts::kRetrievingAll);
  CupsSession cups;
  Json printers = Json::array();
  for (const Destination& d : listed(cups)) {
    log::debug(texts::kTarget, texts::printer_found(d.name, d.state, d.is_default));
    printers.push_back(printer_dto(d));
  }
  log::info(texts::kTarget, texts::found_in_total(printers.size()));
  return printers;
}

Result<Json> print(const std::string& printer, const std::vector<std::uint8_t>& data) {
  log::info(texts::kTarget, texts::attempting(printer));
  log::debug(texts::kTarget, texts::data_size(data.size()));
  // CUPS cancels a job without data after creating it: refuse it here.
  if (data.empty()) return failed(texts::print_failed(printer, app::quoted_form(texts::kNoData)));

  CupsSession cups;
  const std::vector<Destination> destinations = listed(cups);
  // Points into `destinations`, which therefore has to outlive the submission.
  const Destination* found = find_printer(destinations, printer);
  if (!found) return failed(texts::not_found(printer, available_names(destinations)));

  log::debug(texts::kTarget, texts::sending(printer));
  // The null title names the job after its temporary file, and the empty option list leaves the
  // queue's defaults in force.
  const Submission job = cups.submit(*found, data, nullptr, {});
  if (!job.ok()) {
    // Logged separately because job.failure is a fixed text; the scheduler's reason appears
    // nowhere else.
    log::error(texts::kTarget, texts::cups_said(job.detail));
    return failed(texts::print_failed(printer, app::quoted_form(job.failure)));
  }
  log::info(texts::kTarget, texts::sent(printer));
  return Json(nullptr);
}

}  // namespace quorvane::commands::printing
