// The app scheme: serves the embedded interface files with their content types.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/application.hpp"
#include "shell/body_call.hpp"
#include "shell/window.hpp"

namespace quorvane::shell {
namespace {

// The content type as WebKit's response type and as the header that fetch() reads.
void set_content_type(WebKitURISchemeResponse* response, const char* type) {
  webkit_uri_scheme_response_set_content_type(response, type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<Application*>(data);
  std::string path = webkit_uri_scheme_request_get_path(request) ? webkit_uri_scheme_request_get_path(request) : "";
  if (path == body_call_path) return serve_body_call(*app, request);
  if (path.empty() || path == "/") path = "/index.html";
  auto asset = find_asset(app->context().assets, path);
  if (!asset) {
    GInputStream* empty = g_memory_input_stream_new();
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(empty, 0);
    webkit_uri_scheme_response_set_status(response, 404, "Not Found");
    set_content_type(response, "text/plain");
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(empty);
    return;
  }
  auto* owned = new std::string(std::move(asset->bytes));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer p) { delete static_cast<std::string*>(p); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, gint64(g_bytes_get_size(bytes)));
  set_content_type(response, asset->mime.c_str());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, Application& app) {
  webkit_web_context_register_uri_scheme(context, app_scheme, on_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

}  // namespace quorvane::shell
