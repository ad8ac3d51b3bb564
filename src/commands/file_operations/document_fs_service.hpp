#pragma once
// The file-system service with the document commands beside its own:
//   "stage_text_piece" {text, id?, index?}: a piece of a long document text
//     (staged_text.hpp), answered at once with the staging's id;
//   "open_document" {filePath}: before a document is read, removes our stale
//     temporary file of it and answers the file's stamp (atomic_write.hpp),
//     off the main thread, since it waits for a write of that file to end.
// Every other command goes to the service given.
#include <memory>

namespace quorvane::shell {
class Service;
}

namespace quorvane::commands::file_operations {

std::unique_ptr<shell::Service> with_document_commands(std::unique_ptr<shell::Service> fs);

}  // namespace quorvane::commands::file_operations
