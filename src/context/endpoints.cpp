/*
 * Gives both endpoints and the recorder's certificate through one helper, which reads the
 * environment only when `build::test_hooks` is on and otherwise returns the built-in value.
 */
#include "context/endpoints.hpp"

#include <cstdlib>

#include "context/build_config.hpp"

namespace quorvane::context {
namespace {

std::string from_test_environment(const char* variable, const char* otherwise) {
  if constexpr (build::test_hooks) {
    // A variable set to "" still counts as given; only an unset one falls through to `otherwise`.
    if (const char* given = std::getenv(variable)) return given;
  }
  return otherwise;
}

}  // namespace

std::string host_error_endpoint() { return from_test_environment(kTestHostEndpointVariable, build::host_error_dsn); }
std::string interface_error_endpoint() {
  return from_test_environment(kTestInterfaceEndpointVariable, build::interface_error_dsn);
}
std::string test_certificate() { return from_test_environment(kTestCertificateVariable, ""); }

}  // namespace quorvane::context
