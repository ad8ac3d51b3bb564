/*
 * Makes D-Bus method calls over one private system bus connection, opened by the first call and
 * reused by later ones. call() asks connection() for it, which drops a closed connection and opens
 * another through open_system_bus(). GLib errors become failure texts through take_error(), and
 * replies are handed out as owning Variants.
 */
#include "commands/bluetooth/system_bus.hpp"

#include "commands/bluetooth/texts.hpp"

namespace quorvane::commands::bluetooth {
namespace {

// Shared by the callback and the loop that waits for it; done is set on success and failure alike.
struct Opening {
  GDBusConnection* connection = nullptr;
  GError* error = nullptr;
  bool done = false;
};

void opened(GObject*, GAsyncResult* result, gpointer data) {
  auto* opening = static_cast<Opening*>(data);
  opening->connection = g_dbus_connection_new_for_address_finish(result, &opening->error);
  opening->done = true;
}

gboolean give_up(gpointer cancellable) {
  g_cancellable_cancel(static_cast<GCancellable*>(cancellable));
  return G_SOURCE_REMOVE;
}

// Connects and says hello to the bus, in a context of our own so that the
// bound holds whatever the calling thread's loop does.
Result<GDBusConnection*> open_system_bus(std::chrono::milliseconds bound) {
  GError* error = nullptr;
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
  if (!address) return fail(take_error(error));

  // The asynchronous connect reports to the thread's default context, so this one must be pushed
  // before the connect starts and iterated until the callback has run. Cancelling also ends in
  // that callback, which is what ends the wait on a timeout.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GCancellable* cancellable = g_cancellable_new();
  Opening opening;
  g_dbus_connection_new_for_address(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, cancellable, opened, &opening);
  GSource* timer = g_timeout_source_new(static_cast<guint>(bound.count()));
  g_source_set_callback(timer, give_up, cancellable, nullptr);
  g_source_attach(timer, context);
  while (!opening.done) g_main_context_iteration(context, TRUE);
  g_source_destroy(timer);
  g_source_unref(timer);
  // Read before the cancellable is released. A connection that came through is returned below even
  // if the timer fired too.
  const bool timed_out = g_cancellable_is_cancelled(cancellable);
  g_object_unref(cancellable);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  g_free(address);

  if (opening.connection) return opening.connection;
  if (timed_out) {
    g_error_free(opening.error);
    return fail(std::string(texts::kBusTimedOut));
  }
  return fail(take_error(opening.error));
}

}  // namespace

// The message belongs to the error, so it is copied before the error is freed. Null gives a fixed
// text.
std::string take_error(GError* error) {
  if (!error) return "unknown error";
  std::string text = error->message;
  g_error_free(error);
  return text;
}

SystemBus::~SystemBus() {
  if (connection_) g_object_unref(connection_);
}

Result<GDBusConnection*> SystemBus::connection() {
  if (connection_ && g_dbus_connection_is_closed(connection_)) {
    g_object_unref(connection_);
    connection_ = nullptr;
  }
  if (!connection_) {
    auto opened = open_system_bus(connect_bound_);
    if (!opened) return opened;
    connection_ = opened.value();
  }
  return connection_;
}

Result<Variant> SystemBus::call(const char* destination, const std::string& path, const char* interface,
                                const char* method, GVariant* params, const GVariantType* reply_type,
                                std::chrono::milliseconds bound) {
  auto connection = this->connection();
  if (!connection) {
    // A sent call would consume floating params. With no call made, sinking and releasing them
    // frees a floating value and leaves a caller's own reference as it was.
    if (params) g_variant_unref(g_variant_ref_sink(params));
    return fail(connection.error());
  }
  GError* error = nullptr;
  // The bound covers the call alone: 10000 ms here can follow up to 5000 ms of connecting.
  GVariant* reply = g_dbus_connection_call_sync(connection.value(), destination, path.c_str(), interface, method,
                                                params, reply_type, G_DBUS_CALL_FLAGS_NONE,
                                                static_cast<gint>(bound.count()), nullptr, &error);
  if (!reply) return fail(take_error(error));
  return Variant(reply);
}

}  // namespace quorvane::commands::bluetooth
