#pragma once
// A connection of our own to the system bus (DBUS_SYSTEM_BUS_ADDRESS when
// set), made again when the bus has closed it, and calls with a bound.
#include <gio/gio.h>

#include <chrono>
#include <memory>
#include <string>

#include "shell/result.hpp"

namespace quorvane::commands::bluetooth {

struct VariantUnref {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantUnref>;

// Takes a reference on a floating or returned value.
inline Variant own(GVariant* v) { return Variant(v ? g_variant_ref_sink(v) : nullptr); }

// GLib's own text of an error, and frees it.
std::string take_error(GError* error);

class SystemBus {
 public:
  explicit SystemBus(std::chrono::milliseconds connect_bound) : connect_bound_(connect_bound) {}
  ~SystemBus();
  SystemBus(const SystemBus&) = delete;
  SystemBus& operator=(const SystemBus&) = delete;

  // A method call on a name of the bus, answered within the bound; params
  // may be floating. The reply's type is checked against reply_type.
  Result<Variant> call(const char* destination, const std::string& path, const char* interface,
                       const char* method, GVariant* params, const GVariantType* reply_type,
                       std::chrono::milliseconds bound);

 private:
  Result<GDBusConnection*> connection();

  std::chrono::milliseconds connect_bound_;
  GDBusConnection* connection_ = nullptr;
};

}  // namespace quorvane::commands::bluetooth
