/*
 * Turns opened URLs or paths into at most one announced document. URLs are converted to paths
 * first and then take the same route as command-line paths: log each one, keep those with the
 * document extension and valid UTF-8, store the first in AppState and emit the event for it.
 * Further documents are only counted in the log.
 */
#include "file_handler/file_handler.hpp"

#include <sys/stat.h>

#include "app/debug_form.hpp"
#include "app/types.hpp"
#include "app/utf8.hpp"
#include "file_handler/document_path.hpp"
#include "file_handler/texts.hpp"
#include "file_handler/url_path.hpp"
#include "shell/log.hpp"

namespace quorvane::file_handler {
namespace {

namespace log = shell::log;
using app::quoted_form;

bool metadata_readable(const std::string& path) {
  struct stat st {};
  // `stat` would stop reading at a NUL byte and so test a different, shorter path.
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0;
}

}  // namespace

void handle_opened_urls(shell::AppHandle& app, const std::vector<std::string>& urls) {
  log::debug(texts::kTarget, texts::opened_event_received(urls.size()));
  std::vector<std::string> paths;
  for (const std::string& url : urls) {
    log::debug(texts::kTarget, texts::url_received(url));
    if (auto path = url_to_path(url)) {
      log::debug(texts::kTarget, texts::url_converted(quoted_form(*path)));
      paths.push_back(std::move(*path));
    } else {
      log::debug(texts::kTarget, texts::url_not_converted(url));
    }
  }
  // When no URL converts, nothing is processed and AppState keeps what it held.
  if (!paths.empty()) handle_file_associations(app, paths);
}

void handle_file_associations(shell::AppHandle& app, const std::vector<std::string>& paths) {
  log::debug(texts::kTarget, texts::processing(paths.size()));
  for (const std::string& path : paths) {
    log::debug(texts::kTarget, texts::file_received(quoted_form(path)));
    const auto ext = extension(path);
    log::debug(texts::kTarget, texts::extension(ext ? quoted_form(*ext) : std::string(texts::kNoExtension)));
    // For the log only: a document path that cannot be read is still stored and announced.
    log::debug(texts::kTarget, texts::exists(metadata_readable(path)));
  }

  std::vector<std::string> documents;
  for (const std::string& path : paths) {
    const bool passes = is_document_path(path);
    log::debug(texts::kTarget, texts::is_document(quoted_form(path), passes));
    if (!passes) continue;
    // The path is sent as a JSON string, and JSON text has to be UTF-8. A skipped path does not
    // stop later ones from being chosen.
    if (!app::is_valid_utf8(path)) {
      log::warn(texts::kTarget, texts::skipped_not_utf8(quoted_form(path)));
      continue;
    }
    documents.push_back(path);
  }

  if (documents.empty()) {
    log::debug(texts::kTarget, texts::kNoDocument);
    return;
  }
  log::info(texts::kTarget, texts::documents_found(documents.size()));

  const std::string& first = documents.front();
  log::debug(texts::kTarget, texts::storing(first));
  // Stored before the event goes out, so the path is already in AppState when a listener reacts,
  // and it stays there if emitting fails.
  app.state<app::AppState>().replace(first);

  log::debug(texts::kTarget, texts::kEmitting);
  if (auto emitted = emit_file_opened(app, first); !emitted) {
    log::error(texts::kTarget, texts::emit_failed(app::debug_error(emitted.error())));
  } else {
    log::info(texts::kTarget, texts::kEmitted);
  }
}

Result<void> emit_file_opened(shell::AppHandle& app, const std::string& path) {
  return app.emit(texts::kFileOpenedEvent, Json(path));
}

}  // namespace quorvane::file_handler
