#pragma once
// Where the page finds the remote stack service and the viewer site of its
// stacks: build settings, published to the page and, for the viewer, part of
// the opener's scope.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::context {

// The environment variable through which a test build points the service at a loopback server.
inline constexpr const char* kTestStackServiceVariable = "QUORVANE_TEST_STACK_SERVICE";

// The service's base address: scheme and host, no trailing slash.
std::string stack_service_base_url();

// The viewer site's base address, ending with a slash.
std::string stack_viewer_base_url();

// `url` as a service base address when it is http(s) on a loopback host with nothing
// after the host and port; a trailing slash is dropped.
std::optional<std::string> loopback_base_url(std::string_view url);

}  // namespace quorvane::context
