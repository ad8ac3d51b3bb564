#pragma once
// The two error-reporting endpoints, one per layer: build settings. Test
// builds take others from the environment (an empty value: no endpoint), and
// the certificate of the tests' loopback recorder, so that the tests can
// point both layers at a recorder of their own.
#include <string>

namespace quorvane::context {
inline constexpr const char* kTestHostEndpointVariable = "QUORVANE_TEST_HOST_DSN";
inline constexpr const char* kTestInterfaceEndpointVariable = "QUORVANE_TEST_INTERFACE_DSN";
inline constexpr const char* kTestCertificateVariable = "QUORVANE_TEST_TLS_CERT";

std::string host_error_endpoint();
std::string interface_error_endpoint();
// The PEM certificate trusted for the loopback recorder; "" outside test builds.
std::string test_certificate();
}  // namespace quorvane::context
