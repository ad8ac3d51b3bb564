/*
 * Carries out the Bluetooth operations as D-Bus method calls on BlueZ and turns the replies into
 * plain structs. Requests go through Bluez::call, which adds the bus name, the expected reply type
 * and a time limit. Adapters, devices and characteristics are picked out of one snapshot of
 * BlueZ's object tree, while a single device's state is read through its Properties interface.
 * stop_scan stores signal strengths that properties later falls back to. For printing, the order
 * is connect, discover_services, characteristics, then write.
 */
#include "commands/bluetooth/bluez.hpp"

#include <chrono>
#include <thread>

#include "commands/bluetooth/texts.hpp"

namespace quorvane::commands::bluetooth {
namespace {

constexpr const char* kBluez = "org.bluez";
constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
constexpr const char* kAdapter1 = "org.bluez.Adapter1";
constexpr const char* kDevice1 = "org.bluez.Device1";
constexpr const char* kGattService1 = "org.bluez.GattService1";
constexpr const char* kGattCharacteristic1 = "org.bluez.GattCharacteristic1";

// The interfaces of each object, as GetManagedObjects gives them.
using Interfaces = std::map<std::string, Variant>;  // interface → a{sv}
using Objects = std::map<std::string, Interfaces>;  // object path → interfaces

// Copies the reply's nested dictionaries into ordered maps, which is what gives callers object
// path order. Strings read with & still belong to the reply and are copied as keys; values read
// with @ are new references, so interfaces is released by hand and properties is handed to a
// Variant.
Objects parse_objects(GVariant* reply) {
  Objects objects;
  GVariant* all = g_variant_get_child_value(reply, 0);
  GVariantIter iter;
  g_variant_iter_init(&iter, all);
  const gchar* path = nullptr;
  GVariant* interfaces = nullptr;
  while (g_variant_iter_next(&iter, "{&o@a{sa{sv}}}", &path, &interfaces)) {
    Interfaces& entry = objects[path];
    GVariantIter inner;
    g_variant_iter_init(&inner, interfaces);
    const gchar* name = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(&inner, "{&s@a{sv}}", &name, &properties)) entry[name] = Variant(properties);
    g_variant_unref(interfaces);
  }
  g_variant_unref(all);
  return objects;
}

// The pointer is borrowed from the map and is valid only while the map lives; null means that the
// object lacks the interface.
GVariant* find(const Interfaces& interfaces, const char* interface) {
  auto it = interfaces.find(interface);
  return it == interfaces.end() ? nullptr : it->second.get();
}

// Gives an empty Variant for null properties, a missing key or a value of another type, so the
// readers below need just one check and never call a GLib getter on the wrong type.
Variant lookup(GVariant* properties, const char* key, const GVariantType* type) {
  return Variant(properties ? g_variant_lookup_value(properties, key, type) : nullptr);
}

// Serves both plain strings and object paths, as g_variant_get_string accepts either; the type
// argument decides which one counts as present.
std::optional<std::string> text_of(GVariant* properties, const char* key, const GVariantType* type) {
  Variant value = lookup(properties, key, type);
  if (!value) return std::nullopt;
  return std::string(g_variant_get_string(value.get(), nullptr));
}

std::optional<std::string> text_of(GVariant* properties, const char* key) {
  return text_of(properties, key, G_VARIANT_TYPE_STRING);
}

std::optional<std::string> path_of(GVariant* properties, const char* key) {
  return text_of(properties, key, G_VARIANT_TYPE_OBJECT_PATH);
}

std::optional<std::int16_t> rssi_of(GVariant* properties) {
  Variant value = lookup(properties, "RSSI", G_VARIANT_TYPE_INT16);
  if (!value) return std::nullopt;
  return g_variant_get_int16(value.get());
}

std::optional<Uuid> uuid_of(GVariant* properties) {
  auto text = text_of(properties, "UUID");
  return text ? parse_uuid(*text) : std::nullopt;
}

// Entries that do not parse are left out, and a missing list gives an empty vector, so callers
// cannot tell the two apart.
std::vector<Uuid> uuids_of(GVariant* properties) {
  std::vector<Uuid> uuids;
  Variant list = lookup(properties, "UUIDs", G_VARIANT_TYPE_STRING_ARRAY);
  if (!list) return uuids;
  GVariantIter iter;
  g_variant_iter_init(&iter, list.get());
  const gchar* text = nullptr;
  while (g_variant_iter_next(&iter, "&s", &text)) {
    if (auto uuid = parse_uuid(text)) uuids.push_back(*uuid);
  }
  return uuids;
}

// A device without an Adapter property gives an empty optional, which never equals a path, so it
// belongs to no adapter.
bool on_adapter(GVariant* device, const Adapter& adapter) { return path_of(device, "Adapter") == adapter.path; }

// Builds the argument tuple for SetDiscoveryFilter. The result is a floating reference, and the
// builders are consumed when the values are made from them, so neither needs clearing here.
GVariant* discovery_filter(std::span<const Uuid> services) {
  GVariantBuilder filter;
  g_variant_builder_init(&filter, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&filter, "{sv}", "Transport", g_variant_new_string("le"));
  // Without services the key is left out altogether, so discovery is limited by transport alone.
  if (!services.empty()) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE_STRING_ARRAY);
    for (const Uuid& uuid : services) {
      // 32 hex digits, 4 hyphens and the closing NUL make 37 bytes.
      char text[37];
      g_snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", uuid[0],
                 uuid[1], uuid[2], uuid[3], uuid[4], uuid[5], uuid[6], uuid[7], uuid[8], uuid[9], uuid[10],
                 uuid[11], uuid[12], uuid[13], uuid[14], uuid[15]);
      g_variant_builder_add(&list, "s", text);
    }
    g_variant_builder_add(&filter, "{sv}", "UUIDs", g_variant_builder_end(&list));
  }
  return g_variant_new("(a{sv})", &filter);
}

}  // namespace

Result<Variant> Bluez::call(const std::string& path, const char* interface, const char* method, GVariant* params,
                            const char* reply_type, std::chrono::milliseconds bound) {
  return bus_.call(kBluez, path, interface, method, params, G_VARIANT_TYPE(reply_type), bound);
}

Result<Variant> Bluez::managed_objects() {
  return call("/", kObjectManager, "GetManagedObjects", nullptr, "(a{oa{sa{sv}}})");
}

// Unwraps the variant that Get returns but leaves its type unchecked, so callers must test the
// type before reading the value.
Result<Variant> Bluez::device_property(const Peripheral& peripheral, const char* name) {
  auto reply = call(peripheral.path, kProperties, "Get", g_variant_new("(ss)", kDevice1, name), "(v)");
  if (!reply) return reply;
  GVariant* value = nullptr;
  g_variant_get(reply.value().get(), "(v)", &value);
  return Variant(value);
}

Result<std::vector<Adapter>> Bluez::adapters() {
  auto reply = managed_objects();
  if (!reply) return fail(reply.error());
  std::vector<Adapter> adapters;
  for (const auto& [path, interfaces] : parse_objects(reply.value().get())) {
    // An object counts as an adapter when it has the Adapter1 interface, whatever its path looks
    // like.
    if (find(interfaces, kAdapter1)) adapters.push_back({path});
  }
  return adapters;
}

// The filter is set before discovery starts, so no unfiltered results come in between; if it is
// refused, discovery is not started.
Result<void> Bluez::start_scan(const Adapter& adapter, std::span<const Uuid> services) {
  auto filtered = call(adapter.path, kAdapter1, "SetDiscoveryFilter", discovery_filter(services), "()");
  if (!filtered) return fail(filtered.error());
  auto started = call(adapter.path, kAdapter1, "StartDiscovery", nullptr, "()");
  if (!started) return fail(started.error());
  return {};
}

Result<void> Bluez::stop_scan(const Adapter& adapter) {
  // The strengths seen in this discovery, before BlueZ drops them.
  if (auto reply = managed_objects()) {
    for (const auto& [path, interfaces] : parse_objects(reply.value().get())) {
      GVariant* device = find(interfaces, kDevice1);
      if (!device || !on_adapter(device, adapter)) continue;
      // A newer strength replaces the stored one, while a device that reports none now keeps its
      // earlier value. A failed snapshot only loses this update: StopDiscovery is still sent.
      if (auto rssi = rssi_of(device)) last_rssi_[path] = *rssi;
    }
  }
  auto stopped = call(adapter.path, kAdapter1, "StopDiscovery", nullptr, "()");
  if (!stopped) return fail(stopped.error());
  return {};
}

Result<std::vector<Peripheral>> Bluez::peripherals(const Adapter& adapter) {
  auto reply = managed_objects();
  if (!reply) return fail(reply.error());
  std::vector<Peripheral> peripherals;
  for (const auto& [path, interfaces] : parse_objects(reply.value().get())) {
    GVariant* device = find(interfaces, kDevice1);
    if (!device || !on_adapter(device, adapter)) continue;
    // The address is the id callers use to choose a device, so an object without one is left out.
    if (auto address = text_of(device, "Address")) peripherals.push_back({path, *address});
  }
  return peripherals;
}

Result<std::optional<PeripheralProperties>> Bluez::properties(const Peripheral& peripheral) {
  auto reply = call(peripheral.path, kProperties, "GetAll", g_variant_new("(s)", kDevice1), "(a{sv})");
  if (!reply) return fail(reply.error());
  Variant all(g_variant_get_child_value(reply.value().get(), 0));
  // An empty dictionary is a successful answer with nothing in it, reported as an empty optional
  // and kept apart from a failed call.
  if (g_variant_n_children(all.get()) == 0) return std::optional<PeripheralProperties>();
  PeripheralProperties properties{text_of(all.get(), "Name"), uuids_of(all.get()), rssi_of(all.get())};
  // A strength in the reply wins over the stored one. A device seen at -60 during the scan whose
  // reply now has no RSSI is reported at -60; one never seen with a strength stays without.
  if (!properties.rssi) {
    auto seen = last_rssi_.find(peripheral.path);
    if (seen != last_rssi_.end()) properties.rssi = seen->second;
  }
  return std::optional<PeripheralProperties>(std::move(properties));
}

Result<bool> Bluez::is_connected(const Peripheral& peripheral) {
  auto value = device_property(peripheral, "Connected");
  if (!value) return fail(value.error());
  // Reading a boolean out of another type is a GLib error, so an odd reply becomes a failure
  // instead.
  if (!g_variant_is_of_type(value.value().get(), G_VARIANT_TYPE_BOOLEAN)) {
    return fail(std::string(texts::kUnexpectedReply));
  }
  return g_variant_get_boolean(value.value().get()) != FALSE;
}

Result<void> Bluez::connect(const Peripheral& peripheral) {
  // Linking has its own time limit in place of the one for ordinary calls.
  auto linked = call(peripheral.path, kDevice1, "Connect", nullptr, "()", timings_.connect);
  if (!linked) return fail(linked.error());
  return {};
}

Result<void> Bluez::disconnect(const Peripheral& peripheral) {
  auto unlinked = call(peripheral.path, kDevice1, "Disconnect", nullptr, "()");
  if (!unlinked) return fail(unlinked.error());
  return {};
}

// Polls ServicesResolved until it is true, the time runs out or a read fails. The property is read
// before the clock is checked, so there is always at least one read, and one more after the last
// sleep. With a limit of 1000 ms and a pause of 400 ms, reads fall at about 0, 400, 800 and 1200
// ms, and the last can still succeed. The steady clock keeps changes of the system time out of the
// limit.
Result<void> Bluez::discover_services(const Peripheral& peripheral) {
  const auto deadline = std::chrono::steady_clock::now() + timings_.services;
  for (;;) {
    auto value = device_property(peripheral, "ServicesResolved");
    if (!value) return fail(value.error());
    // A value of another type counts as not resolved yet, so the loop goes on until the deadline.
    if (g_variant_is_of_type(value.value().get(), G_VARIANT_TYPE_BOOLEAN) &&
        g_variant_get_boolean(value.value().get())) {
      return {};
    }
    if (std::chrono::steady_clock::now() >= deadline) return fail(std::string(texts::kServicesTimedOut));
    std::this_thread::sleep_for(timings_.services_poll);
  }
}

Result<std::vector<Characteristic>> Bluez::characteristics(const Peripheral& peripheral) {
  auto reply = managed_objects();
  if (!reply) return fail(reply.error());
  const Objects objects = parse_objects(reply.value().get());
  // The closing slash keeps the match to this device's own children: without it, a path ending in
  // dev_1 would also match objects under dev_10.
  const std::string below = peripheral.path + "/";
  std::vector<Characteristic> found;
  for (const auto& [path, interfaces] : objects) {
    GVariant* characteristic = find(interfaces, kGattCharacteristic1);
    if (!characteristic || !path.starts_with(below)) continue;
    auto uuid = uuid_of(characteristic);
    // A characteristic without a readable UUID could not be matched to a profile, so it is left
    // out.
    if (!uuid) continue;
    Uuid service_uuid{};
    // The service is looked up in the same snapshot, by the path the characteristic names. If it
    // is missing or has no readable UUID, the characteristic is still returned, with a default
    // service UUID.
    if (auto service = path_of(characteristic, "Service")) {
      auto it = objects.find(*service);
      if (it != objects.end()) service_uuid = uuid_of(find(it->second, kGattService1)).value_or(Uuid{});
    }
    found.push_back({path, *uuid, service_uuid});
  }
  return found;
}

// Sends the bytes in a single WriteValue call without splitting them, so the caller has to keep
// each piece to a size the device accepts.
Result<void> Bluez::write(const Characteristic& characteristic, std::span<const std::uint8_t> bytes) {
  // The value refers to the caller's bytes; it is sent before the call returns.
  GVariant* value = g_variant_new_from_data(G_VARIANT_TYPE_BYTESTRING, bytes.data(), bytes.size(), TRUE, nullptr,
                                            nullptr);
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "type", g_variant_new_string("request"));
  // The @ay part takes the ready-made byte value and a{sv} consumes the options builder. The wait
  // for the device's answer has its own time limit.
  auto written = call(characteristic.path, kGattCharacteristic1, "WriteValue",
                      g_variant_new("(@aya{sv})", value, &options), "()", timings_.write);
  if (!written) return fail(written.error());
  return {};
}

}  // namespace quorvane::commands::bluetooth
