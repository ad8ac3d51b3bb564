#pragma once
// Command calls whose one long text argument, or long text answer, travels as
// the body of a request or response of the app scheme, not through the message
// channel (whose conversion of a large string holds the page's main thread and
// leaves a copy in the program's script heap until its collector runs):
//   POST <origin>/__call?cmd=<command>&body=<argument name>&args=<JSON object>[&answer=text]
// The body, a text (as fetch sends a string: "text/plain;charset=UTF-8") in
// UTF-8, becomes that text argument; without a body name the body must be
// empty. The call then takes the same way as one from the channel (trust,
// permission, dispatch), and the reply envelope is the response, as JSON;
// with answer=text a text value is the response itself, as text, marked with
// the answer_header.
#include <optional>
#include <string>
#include <string_view>

#include "shell/json.hpp"
#include "shell/result.hpp"

typedef struct _WebKitURISchemeRequest WebKitURISchemeRequest;

namespace quorvane::shell {

class Application;

inline constexpr std::string_view body_call_path = "/__call";
// Set to "text" on a response that is the call's text value itself.
inline constexpr const char* answer_header = "X-Quorvane-Answer";

struct BodyCall {
  std::string command;
  Json args;                 // an object, the body under its argument name
  bool text_answer = false;  // a text value comes back as the response's text
};

// The call a request names, from its query text and body; the failure text
// when the query does not name one or the body is not UTF-8.
Result<BodyCall> parse_body_call(std::string_view query, std::string body);

// Answers a POST to body_call_path (main thread).
void serve_body_call(Application& app, WebKitURISchemeRequest* request);

}  // namespace quorvane::shell
