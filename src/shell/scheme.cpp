// The app scheme: serves the embedded interface files with their content types.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/application.hpp"
#include "shell/body_call.hpp"
#include "shell/scheme_response.hpp"
#include "shell/window.hpp"

namespace quorvane::shell {
namespace {

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<Application*>(data);
  // The path may be null, from which a std::string must not be built.
  std::string path = webkit_uri_scheme_request_get_path(request) ? webkit_uri_scheme_request_get_path(request) : "";
  // Compared before the asset lookup, so this path reaches the body call even if an asset had the
  // same name.
  if (path == body_call_path) return serve_body_call(*app, request);
  if (path.empty() || path == "/") path = "/index.html";
  auto asset = find_asset(app->context().assets, path);
  if (!asset) return finish_with_bytes(request, "", 404, "Not Found", "text/plain");
  finish_with_bytes(request, std::move(asset->bytes), 200, "OK", asset->mime.c_str());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, Application& app) {
  // The handler gets a bare pointer to app, with no destroy notice, so app must outlive every
  // request made through this context.
  webkit_web_context_register_uri_scheme(context, app_scheme, on_request, &app, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Secure keeps WebKit from treating the scheme as mixed content; CORS-enabled lets cross-origin
  // requests be made to it.
  webkit_security_manager_register_uri_scheme_as_secure(security, app_scheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app_scheme);
}

}  // namespace quorvane::shell
