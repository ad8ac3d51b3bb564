/*
 * Builds the list of services for events, application information and windows, and implements the
 * first two as tables from command name to handler. A call enters through handle, which passes its
 * table to answer_from_table together with the application, the call and the command. The handlers
 * return a JSON value or a failure and leave answering the call to that function. Listeners are
 * kept by the calling window, found through the call's window label, while emitted events go out
 * through the application.
 */
#include "shell/services/core_services.hpp"

#include "shell/services/command_table.hpp"
#include "shell/services/window_service.hpp"
#include "shell/window.hpp"

namespace quorvane::shell {
namespace {

inline constexpr const char* shell_version = "1.0.0";

class EventService final : public Service {
 public:
  EventService() : Service("event") {}
  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    // Built once, on the first call, and shared by all later ones. The handlers capture nothing,
    // so whatever they need has to come from the application and the call passed to them.
    static const ServiceCommands table = {
        {"listen", [](Application& a, const CallPtr& c) -> Result<Json> {
           auto event = string_arg(c->args(), "event");
           if (!event) return fail(event.error());
           // The page chooses the number. A missing handler and one that is not an integer, such
           // as 1.5, get the same error text.
           auto id = c->args().find("handler");
           if (id == c->args().end() || !id->is_number_integer()) return fail("missing required key handler");
           Window* w = a.find_window(c->window_label());
           if (!w) return fail("window not found");
           w->add_listener(event.value(), id->get<long long>());
           // The number goes back unchanged: listen with handler 7 answers 7, and 7 is what
           // unlisten expects as eventId.
           return Json(id->get<long long>());
         }},
        {"unlisten", [](Application& a, const CallPtr& c) -> Result<Json> {
           auto event = string_arg(c->args(), "event");
           if (!event) return fail(event.error());
           auto id = c->args().find("eventId");
           if (id == c->args().end() || !id->is_number_integer()) return fail("missing required key eventId");
           // A window that is already gone is no failure here, unlike in listen; the answer is
           // null either way.
           if (Window* w = a.find_window(c->window_label())) w->remove_listener(event.value(), id->get<long long>());
           return Json(nullptr);
         }},
        {"emit", [](Application& a, const CallPtr& c) -> Result<Json> {
           auto event = string_arg(c->args(), "event");
           if (!event) return fail(event.error());
           Json payload = c->args().value("payload", Json());
           // Comes before the delivery, so the application hears of the page's event even when
           // emit then fails.
           a.page_emitted(c->window_label(), event.value(), payload);
           auto done = a.emit(event.value(), payload);
           if (!done) return fail(done.error());
           return Json(nullptr);
         }},
        {"emit_to", [](Application& a, const CallPtr& c) -> Result<Json> {
           auto event = string_arg(c->args(), "event");
           if (!event) return fail(event.error());
           // The target may be a plain label or an object: "main" and {"label": "main"} both give
           // the label main. The contains test has to precede the subscript, which on a non-const
           // object would insert the key.
           auto target = c->args().value("target", Json());
           std::string label;
           if (target.is_string()) label = target.get<std::string>();
           else if (target.is_object() && target.contains("label") && target["label"].is_string())
             label = target["label"].get<std::string>();
           Json payload = c->args().value("payload", Json());
           a.page_emitted(c->window_label(), event.value(), payload);
           auto done = a.emit_to(label, event.value(), payload);
           if (!done) return fail(done.error());
           return Json(nullptr);
         }},
    };
    return answer_from_table(table, app, call, command);
  }
};

class AppInfoService final : public Service {
 public:
  AppInfoService() : Service("app") {}
  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    static const ServiceCommands table = {
        {"name", [](Application& a, const CallPtr&) -> Result<Json> { return Json(a.context().identity.product_name); }},
        {"version", [](Application& a, const CallPtr&) -> Result<Json> { return Json(a.context().identity.version); }},
        {"identifier", [](Application& a, const CallPtr&) -> Result<Json> { return Json(a.context().identity.identifier); }},
        {"bundle_type", [](Application&, const CallPtr&) -> Result<Json> { return Json("deb"); }},
        {"shell_version", [](Application&, const CallPtr&) -> Result<Json> { return Json(shell_version); }},
    };
    return answer_from_table(table, app, call, command);
  }
};

}  // namespace

// The caller owns the services. They are pushed one by one because an initializer list would have
// to copy the unique_ptrs.
std::vector<std::unique_ptr<Service>> core_services() {
  std::vector<std::unique_ptr<Service>> list;
  list.push_back(std::make_unique<EventService>());
  list.push_back(std::make_unique<AppInfoService>());
  list.push_back(make_window_service());
  return list;
}

}  // namespace quorvane::shell
