/*
 * Finishes a WebKit request from a string in memory by wrapping it as bytes, then as a stream,
 * then as a response. The GBytes owns the string and deletes it with its last reference; stream
 * and response hold references of their own, so the local ones are dropped at the end.
 */
#include "shell/scheme_response.hpp"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

namespace quorvane::shell {

void finish_with_bytes(WebKitURISchemeRequest* request, std::string body, int status, const char* reason,
                       const char* type, const char* header, const char* header_value) {
  // Moved to the heap because WebKit may read the stream after this function has returned.
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, guint(status), reason);
  webkit_uri_scheme_response_set_content_type(response, type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type);
  // header_value must not be null when header is given.
  if (header) soup_message_headers_replace(headers, header, header_value);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace quorvane::shell
