#pragma once
// BlueZ for one test: a private bus, exported as the system bus of this
// process, with python-dbusmock's bluez5 template on it. The test adds the
// adapter, the devices and their GATT objects; the mock records every call,
// WriteValue included. Devices added here keep their Connected and
// ServicesResolved properties as a real BlueZ does (the template's own
// Connect and Disconnect leave them alone).
#include <gio/gio.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "files_test_support.hpp"
#include "process_support.hpp"

namespace quorvane::test {

class BluezMock {
 public:
  enum class Daemon { Bluez, None };

  struct Write {
    std::vector<std::uint8_t> bytes;
    std::string type;  // the "type" option
  };

  explicit BluezMock(Daemon daemon = Daemon::Bluez) {
    const std::string address = "unix:path=" + (folder_ / "bus");
    bus_ = ChildProcess(spawn_process({"dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf",
                                       "--address=" + address, "--nofork", "--print-address=1"},
                                      folder_ / "bus.out"));
    if (!eventually([&] { return read_file(folder_ / "bus.out").find('\n') != std::string::npos; })) return;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (!connection_) return;
    if (daemon == Daemon::Bluez) {
      mock_ = ChildProcess(spawn_process({"/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "bluez5"},
                                         folder_ / "mock.log"));
      if (!eventually([&] { return has_owner("org.bluez"); })) return;
    }
    started_ = true;
  }

  ~BluezMock() {
    if (connection_) g_object_unref(connection_);
    mock_.stop();
    bus_.stop();
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }
  BluezMock(const BluezMock&) = delete;
  BluezMock& operator=(const BluezMock&) = delete;

  bool started() const { return started_; }
  // GLib's text of the last failed call.
  const std::string& last_error() const { return last_error_; }

  // A method call on org.bluez; params in GVariant text form, or floating.
  GVariant* call(const std::string& path, const char* interface, const char* method, GVariant* params) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(connection_, "org.bluez", path.c_str(), interface, method, params,
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    if (!reply) {
      last_error_ = error->message;
      g_error_free(error);
    }
    return reply;
  }
  bool call_ok(const std::string& path, const char* interface, const char* method, GVariant* params) {
    GVariant* reply = call(path, interface, method, params);
    if (reply) g_variant_unref(reply);
    return reply != nullptr;
  }

  bool add_adapter() { return call_ok("/", kMock, "AddAdapter", g_variant_new("(ss)", "hci0", "testhost")); }

  // A device as the template makes it (Name, RSSI -79, no services); answers its path.
  std::string add_device(const std::string& address, const std::string& name) {
    if (!call_ok("/", kMock, "AddDevice", g_variant_new("(sss)", "hci0", address.c_str(), name.c_str()))) return {};
    const std::string path = device_path(address);
    return keeps_link(path) ? path : std::string();
  }

  // A device with only Address, Adapter, Connected and ServicesResolved, and
  // these entries of a{sv} in text form (e.g. "'UUIDs': <['...']>"): no Name,
  // no RSSI unless given.
  std::string add_bare_device(const std::string& address, const std::string& entries) {
    const std::string path = device_path(address);
    const std::string all = "{'Address': <'" + address + "'>, 'Adapter': <objectpath '/org/bluez/hci0'>, " +
                            "'Connected': <false>, 'ServicesResolved': <false>" +
                            (entries.empty() ? "" : ", " + entries) + "}";
    if (!add_object(path, "org.bluez.Device1", all, {})) return {};
    return keeps_link(path) ? path : std::string();
  }

  // Changes Device1 properties, with PropertiesChanged, as BlueZ does.
  bool update_device(const std::string& path, const std::string& properties) {
    return call_ok(path, kDBusMock, "UpdateProperties",
                   g_variant_new("(s@a{sv})", "org.bluez.Device1", parse("a{sv}", properties)));
  }

  // A GATT service holding one characteristic; write_code is the Python body of
  // its WriteValue (empty: every write succeeds). Answers the characteristic's path.
  std::string add_characteristic(const std::string& device, const std::string& service_uuid,
                                 const std::string& characteristic_uuid, const std::string& write_code = "") {
    const int n = ++gatt_objects_;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "/service%04x", 2 * n);
    const std::string service = device + suffix;
    std::snprintf(suffix, sizeof suffix, "/char%04x", 2 * n + 1);
    const std::string characteristic = service + suffix;
    if (!add_object(service, "org.bluez.GattService1",
                    "{'UUID': <'" + service_uuid + "'>, 'Device': <objectpath '" + device + "'>, 'Primary': <true>}",
                    {})) {
      return {};
    }
    if (!add_object(characteristic, "org.bluez.GattCharacteristic1",
                    "{'UUID': <'" + characteristic_uuid + "'>, 'Service': <objectpath '" + service +
                        "'>, 'Flags': <['write']>}",
                    {{"WriteValue", "aya{sv}", "", write_code}})) {
      return {};
    }
    return characteristic;
  }

  // Replaces (or adds) a method of an object; code is its Python body.
  bool set_method(const std::string& path, const char* interface, const char* name, const char* in_signature,
                  const std::string& code) {
    return call_ok(path, kDBusMock, "AddMethod",
                   g_variant_new("(sssss)", interface, name, in_signature, "", code.c_str()));
  }

  // The printer drops the link on its own (out of range, switched off).
  bool drop_link(const std::string& address) {
    return call_ok("/", kMock, "DisconnectDevice", g_variant_new("(ss)", "hci0", address.c_str()));
  }

  std::vector<Write> writes(const std::string& characteristic) {
    std::vector<Write> writes;
    for (GVariant* args : method_calls(characteristic, "WriteValue")) {
      Write write;
      GVariant* boxed = g_variant_get_child_value(args, 0);
      GVariant* bytes = g_variant_get_variant(boxed);
      gsize size = 0;
      const auto* data = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &size, 1));
      write.bytes.assign(data, data + size);
      GVariant* options_box = g_variant_get_child_value(args, 1);
      GVariant* options = g_variant_get_variant(options_box);
      const gchar* type = nullptr;
      if (g_variant_lookup(options, "type", "&s", &type)) write.type = type;
      writes.push_back(std::move(write));
      for (GVariant* v : {boxed, bytes, options_box, options, args}) g_variant_unref(v);
    }
    return writes;
  }

  // The arguments of each call of a method, in GVariant text form.
  std::vector<std::string> call_arguments(const std::string& path, const char* method) {
    std::vector<std::string> texts;
    for (GVariant* args : method_calls(path, method)) {
      gchar* text = g_variant_print(args, FALSE);
      texts.emplace_back(text);
      g_free(text);
      g_variant_unref(args);
    }
    return texts;
  }

  std::size_t calls(const std::string& path, const char* method) {
    auto found = method_calls(path, method);
    for (GVariant* v : found) g_variant_unref(v);
    return found.size();
  }

  bool connected(const std::string& path) {
    GVariant* reply = call(path, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", "org.bluez.Device1", "Connected"));
    if (!reply) return false;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool on = g_variant_get_boolean(value);
    g_variant_unref(value);
    g_variant_unref(reply);
    return on;
  }

  static std::string device_path(std::string address) {
    for (char& c : address) {
      if (c == ':') c = '_';
    }
    return "/org/bluez/hci0/dev_" + address;
  }

  // Python: sets Connected and ServicesResolved and tells it, as BlueZ does.
  static std::string link_code(bool on, bool services_resolved = true) {
    const std::string value = on ? "True" : "False";
    const std::string resolved = on && services_resolved ? "True" : "False";
    return "self.props['org.bluez.Device1']['Connected'] = dbus.Boolean(" + value +
           ", variant_level=1)\n"
           "self.props['org.bluez.Device1']['ServicesResolved'] = dbus.Boolean(" + resolved +
           ", variant_level=1)\n"
           "self.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', 'sa{sv}as', "
           "['org.bluez.Device1', {'Connected': dbus.Boolean(" + value +
           ", variant_level=1), 'ServicesResolved': dbus.Boolean(" + resolved + ", variant_level=1)}, []])";
  }

  // Python: the n-th call (from 1) of the method raises a D-Bus error.
  static std::string fail_call_code(const std::string& method, int n, const std::string& error_name,
                                    const std::string& message) {
    return count_code(method) + "if self.seen_" + method + " == " + std::to_string(n) +
           ": raise dbus.exceptions.DBusException('" + message + "', name='" + error_name + "')";
  }

  // Python: counts the calls of the method in self.seen_<method>.
  static std::string count_code(const std::string& method) {
    return "self.seen_" + method + " = getattr(self, 'seen_" + method + "', 0) + 1\n";
  }

 private:
  static constexpr const char* kMock = "org.bluez.Mock";
  static constexpr const char* kDBusMock = "org.freedesktop.DBus.Mock";

  struct Method {
    std::string name, in_signature, out_signature, code;
  };

  static GVariant* parse(const char* type, const std::string& text) {
    GVariant* value = g_variant_parse(G_VARIANT_TYPE(type), text.c_str(), nullptr, nullptr, nullptr);
    if (!value) {
      std::fprintf(stderr, "bluez mock: cannot parse %s\n", text.c_str());
      std::abort();
    }
    return value;
  }

  bool add_object(const std::string& path, const char* interface, const std::string& properties,
                  const std::vector<Method>& methods) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(ssss)"));
    for (const Method& m : methods) {
      g_variant_builder_add(&list, "(ssss)", m.name.c_str(), m.in_signature.c_str(), m.out_signature.c_str(),
                            m.code.c_str());
    }
    return call_ok("/", kDBusMock, "AddObject",
                   g_variant_new("(ss@a{sv}a(ssss))", path.c_str(), interface, parse("a{sv}", properties), &list));
  }

  bool keeps_link(const std::string& path) {
    return set_method(path, "org.bluez.Device1", "Connect", "", link_code(true)) &&
           set_method(path, "org.bluez.Device1", "Disconnect", "", link_code(false));
  }

  // The arguments of every call of a method, oldest first.
  std::vector<GVariant*> method_calls(const std::string& path, const char* method) {
    std::vector<GVariant*> found;
    GVariant* reply = call(path, kDBusMock, "GetMethodCalls", g_variant_new("(s)", method));
    if (!reply) return found;
    GVariant* list = g_variant_get_child_value(reply, 0);
    GVariantIter iter;
    g_variant_iter_init(&iter, list);
    guint64 when = 0;
    GVariant* args = nullptr;
    while (g_variant_iter_next(&iter, "(t@av)", &when, &args)) found.push_back(args);
    g_variant_unref(list);
    g_variant_unref(reply);
    return found;
  }

  bool has_owner(const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
                                                  nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
  }

  TempFolder folder_;
  ChildProcess bus_;
  ChildProcess mock_;
  GDBusConnection* connection_ = nullptr;
  bool started_ = false;
  int gatt_objects_ = 0;
  std::string last_error_;
};

}  // namespace quorvane::test
