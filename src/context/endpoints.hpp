#pragma once
// The two error-reporting endpoints, one per layer: build settings. Test
// builds take others from the environment (an empty value: no endpoint), so
// the tests can point them at a recorder of their own.
#include <string>

namespace quorvane::context {
inline constexpr const char* kTestHostEndpointVariable = "QUORVANE_TEST_HOST_DSN";
inline constexpr const char* kTestInterfaceEndpointVariable = "QUORVANE_TEST_INTERFACE_DSN";

std::string host_error_endpoint();
std::string interface_error_endpoint();
}  // namespace quorvane::context
