/*
 * Builds the page script by filling the placeholders of one fixed JavaScript template. Each caller
 * value is first turned into a JavaScript literal, so it becomes a constant in the bridge object
 * that the script puts on window. Inside the page, deliver passes a named event to the listeners
 * registered for it, and a click handler posts certain links to the native message handler.
 */
#include "shell/bridge_script.hpp"

#include "shell/json.hpp"

namespace quorvane::shell {
namespace {

// A second run returns at once, so listeners already registered survive. deliver walks a copy of
// the map, so a handler may add or remove listeners meanwhile, and it catches errors, so one
// failing handler does not keep the event from the rest.
constexpr const char* script = R"JS((() => {
  if (window.__QUORVANE__) return;
  const listeners = new Map();
  const bridge = {
    platform: __PLATFORM__,
    automation: __AUTOMATION__,
    errorEndpoint: __ERROR_ENDPOINT__,
    homeFolders: __HOME_FOLDERS__,
    settings: Object.freeze(__SETTINGS__),
    listeners,
    nextId: 1,
    deliver(event, payload) {
      for (const [id, entry] of Array.from(listeners)) {
        if (entry.event !== event) continue;
        try { entry.handler({ event, id, payload }); } catch (error) { console.error(error); }
      }
    },
  };
  Object.defineProperty(window, '__QUORVANE__', { value: bridge, enumerable: false, configurable: false, writable: false });

  // Links with target _blank, or clicked with Control or Shift, open in the system's handler.
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const anchor = event.composedPath().find((el) => el instanceof HTMLAnchorElement);
    if (!anchor || !anchor.href) return;
    if (anchor.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(anchor.href); } catch { return; }
    if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
    event.preventDefault();
    window.webkit.messageHandlers.quorvane
      .postMessage({ cmd: 'plugin:opener|open_url', args: { url: anchor.href } })
      .catch(() => {});
  });
})();
)JS";

// Replaces the first match only; without a match the text stays as it is.
void replace(std::string& s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  if (at != std::string::npos) s.replace(at, from.size(), to);
}

}  // namespace

std::string bridge_script(const std::string& platform, bool automation, const std::string& error_endpoint,
                          const std::map<std::string, std::string>& settings,
                          const std::vector<std::string>& home_folders) {
  std::string s = script;
  std::string quoted = "\"";
  // Quotes and backslashes are left out, not escaped, as either could end or alter the literal.
  for (char c : platform)
    if (c != '"' && c != '\\') quoted += c;
  quoted += '"';
  replace(s, "__PLATFORM__", quoted);
  replace(s, "__AUTOMATION__", automation ? "true" : "false");
  replace(s, "__ERROR_ENDPOINT__", Json(error_endpoint).dump(-1, ' ', true, Json::error_handler_t::replace));
  replace(s, "__HOME_FOLDERS__", Json(home_folders).dump(-1, ' ', true, Json::error_handler_t::replace));
  // JSON text is a JavaScript expression; invalid UTF-8 is replaced, never passed through.
  Json published = Json::object();
  for (const auto& [name, value] : settings) published[name] = value;
  replace(s, "__SETTINGS__", published.dump(-1, ' ', true, Json::error_handler_t::replace));
  return s;
}

}  // namespace quorvane::shell
