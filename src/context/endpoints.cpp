#include "context/endpoints.hpp"

#include <cstdlib>

#include "context/build_config.hpp"

namespace quorvane::context {
namespace {

std::string endpoint(const char* built_in, const char* test_variable) {
  if constexpr (build::test_hooks) {
    if (const char* given = std::getenv(test_variable)) return given;
  }
  return built_in;
}

}  // namespace

std::string host_error_endpoint() { return endpoint(build::host_error_dsn, kTestHostEndpointVariable); }
std::string interface_error_endpoint() { return endpoint(build::interface_error_dsn, kTestInterfaceEndpointVariable); }

}  // namespace quorvane::context
