#pragma once
// Reads a page value into JSON without a text round trip (long strings are the
// common large argument: document text).
#include "shell/json.hpp"

typedef struct _JSCValue JSCValue;

namespace quorvane::shell {
// What JSON.stringify would give, read directly; undefined and functions read as null.
Json jsc_to_json(JSCValue* value);
}  // namespace quorvane::shell
