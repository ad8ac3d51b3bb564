#pragma once
// Page values to JSON and back without a text round trip (long strings are the
// common large argument and answer: document text).
#include "shell/json.hpp"

typedef struct _JSCValue JSCValue;
typedef struct _JSCContext JSCContext;

namespace quorvane::shell {
// What JSON.stringify would give, read directly; undefined and functions read as null.
Json jsc_to_json(JSCValue* value);
// A page value made from JSON; strings are handed over without a text round trip.
JSCValue* json_to_jsc(JSCContext* context, const Json& json);
}  // namespace quorvane::shell
