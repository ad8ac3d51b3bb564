/*
 * Turns a POST on the app scheme into a Call and answers the same request with its result.
 * serve_body_call() checks the page, the method and the body type before reading; read_body() then
 * collects the bytes, and parse_body_call() joins them with the query's parameters. Refusals and
 * replies both leave through make_sender(), which holds the request until the answer is posted to
 * the main thread. The status is 200 even for a failure, which only the JSON envelope tells.
 */
#include "shell/body_call.hpp"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "shell/application.hpp"
#include "shell/call.hpp"
#include "shell/runtime.hpp"
#include "shell/scheme_response.hpp"
#include "shell/window.hpp"

namespace quorvane::shell {
namespace {

constexpr std::string_view kMalformed = "Malformed command call";
constexpr std::string_view kRefused = "Command channel refused for this page";
constexpr std::string_view kUnreadableBody = "Unable to read the call's body: ";  // + cause
constexpr std::string_view kNotUtf8 = "invalid UTF-8 in argument ";              // + argument name
constexpr std::string_view kTextBody = "text/plain;charset=UTF-8";

using Params = std::unique_ptr<GHashTable, decltype(&g_hash_table_unref)>;

// Keeps an absent parameter apart from an empty one: without "body" a call is valid, but "body="
// is malformed.
std::optional<std::string> param(GHashTable* params, const char* name) {
  auto* value = static_cast<const char*>(g_hash_table_lookup(params, name));
  if (!value) return std::nullopt;
  return std::string(value);
}

// Well-formed UTF-8; NUL is a character like any other (GLib's check refuses it).
bool is_utf8(std::string_view text) {
  // Checks the runs between NULs one by one: "a", NUL, "b" is tested as "a" and then "b". A
  // multi-byte character cut by a NUL still fails, as its run ends incomplete.
  for (;;) {
    const std::size_t nul = text.find('\0');
    const std::string_view run = text.substr(0, nul);
    if (!g_utf8_validate_len(run.data(), run.size(), nullptr)) return false;
    if (nul == std::string_view::npos) return true;
    text.remove_prefix(nul + 1);
  }
}

// The body of a text: what the engine sends for a string body. The engine
// cannot hand a Blob or file body to the app scheme (reading one crashes it),
// so a request whose body is not plain text is never read.
bool has_text_body(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* type = headers ? soup_message_headers_get_one(headers, "Content-Type") : nullptr;
  // The whole header value must match, ignoring case; "text/plain" without the charset is refused.
  return type && g_ascii_strcasecmp(type, kTextBody.data()) == 0;
}

// The whole body, or the failure text. A request without one has an empty body.
Result<std::string> read_body(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (!stream) return body;
  constexpr std::size_t step = 1 << 20;
  GError* error = nullptr;
  for (;;) {
    const std::size_t had = body.size();
    // Grows by 1 MiB for each read and is then cut back to what arrived. A read may return less
    // than asked for, so only 0 marks the end.
    body.resize(had + step);
    const gssize got = g_input_stream_read(stream, body.data() + had, step, nullptr, &error);
    if (got < 0) {
      std::string text = std::string(kUnreadableBody) + error->message;
      g_error_free(error);
      g_object_unref(stream);
      return fail(std::move(text));
    }
    body.resize(had + std::size_t(got));
    if (got == 0) break;
  }
  g_object_unref(stream);
  return body;
}

// Answers the request once, on the main thread, whatever thread replies.
Call::Sender make_sender(WebKitURISchemeRequest* request, bool text_answer) {
  // The extra reference keeps the request alive for a reply that comes after serve_body_call() has
  // returned.
  auto held = std::shared_ptr<WebKitURISchemeRequest>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)),
                                                      [](WebKitURISchemeRequest* r) { g_object_unref(r); });
  return [held, text_answer](bool ok, Json answer) {
    post_main([held, ok, text_answer, answer = std::move(answer)]() mutable {
      // Only a successful string goes out as plain text. Errors and other values use the envelope
      // even when text was asked for, so the caller must look at the answer header to tell them
      // apart.
      if (ok && text_answer && answer.is_string()) {
        return finish_with_bytes(held.get(), std::move(answer.get_ref<std::string&>()), 200, "OK", kTextBody.data(),
                                 answer_header, "text");
      }
      finish_with_bytes(held.get(),
                        Call::envelope(ok, std::move(answer)).dump(-1, ' ', false, Json::error_handler_t::replace), 200,
                        "OK", "application/json");
    });
  };
}

}  // namespace

Result<BodyCall> parse_body_call(std::string_view query, std::string body) {
  GError* error = nullptr;
  Params params(g_uri_parse_params(std::string(query).c_str(), -1, "&", G_URI_PARAMS_NONE, &error),
                &g_hash_table_unref);
  if (!params) {
    g_error_free(error);
    return fail(std::string(kMalformed));
  }
  auto command = param(params.get(), "cmd");
  auto name = param(params.get(), "body");
  auto args_text = param(params.get(), "args");
  auto answer = param(params.get(), "answer");
  if (!command || command->empty() || (name && name->empty())) return fail(std::string(kMalformed));
  // A body without an argument name is refused, not silently dropped.
  if (!name && !body.empty()) return fail(std::string(kMalformed));
  if (answer && *answer != "text") return fail(std::string(kMalformed));
  Json args = args_text ? parse_json(*args_text) : Json::object();
  if (!args.is_object()) return fail(std::string(kMalformed));
  if (name) {
    if (!is_utf8(body)) return fail(std::string(kNotUtf8) + *name);
    // Replaces an entry of the same name in args, so the body wins.
    args[*name] = std::move(body);
  }
  return BodyCall{std::move(*command), std::move(args), answer.has_value()};
}

void serve_body_call(Application& app, WebKitURISchemeRequest* request) {
  const auto refuse = [request](std::string text) { make_sender(request, false)(false, Json(std::move(text))); };
  // The window comes from the web view that sent the request, and its label is what the permission
  // check sees. Nothing in the query can name another window.
  Window* window = app.window_of(webkit_uri_scheme_request_get_web_view(request));
  if (!window || !window->page_is_trusted()) return refuse(std::string(kRefused));
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  if (!method || std::string_view(method) != "POST" || !has_text_body(request)) return refuse(std::string(kMalformed));

  // The query stays encoded until g_uri_parse_params() has split it. Decoded earlier, a "%26"
  // inside args would become "&" and cut the JSON in two.
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_QUERY, nullptr);
  std::string query = uri && g_uri_get_query(uri) ? g_uri_get_query(uri) : "";
  if (uri) g_uri_unref(uri);

  Result<std::string> body = read_body(request);
  if (!body) return refuse(body.error());
  Result<BodyCall> parsed = parse_body_call(query, std::move(body.value()));
  if (!parsed) return refuse(parsed.error());
  BodyCall& call = parsed.value();
  app.dispatch(std::make_shared<Call>(std::move(call.command), std::move(call.args), window->label(),
                                      make_sender(request, call.text_answer)));
}

}  // namespace quorvane::shell
