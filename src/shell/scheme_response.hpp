#pragma once
// Finishing an app-scheme request with bytes held in memory.
#include <string>

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace quorvane::shell {

// Answers the request with the body, the status and the content type (as
// WebKit's response type and as the header that fetch() reads), and one more
// header when `header` is given.
void finish_with_bytes(WebKitURISchemeRequest* request, std::string body, int status, const char* reason,
                       const char* type, const char* header = nullptr, const char* header_value = nullptr);

}  // namespace quorvane::shell
