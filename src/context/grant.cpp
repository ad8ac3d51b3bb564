/*
 * Builds the grant of the main window: the ids of the commands it may call and the argument scopes
 * of three opener commands. A constant table lists the commands by service, `id` joins service and
 * command into one string, and `main_window_grant` walks the table to fill the set. The scopes are
 * then stored under ids made by the same function, so both parts of the grant use the same
 * spelling.
 */
#include <utility>
#include <vector>

#include "context/build_config.hpp"
#include "context/context.hpp"

namespace quorvane::context {
namespace {

// Holds bare pointers, which is enough because the table is filled from string literals, and these
// live as long as the program.
struct ServiceGrant {
  const char* service;
  std::vector<const char*> commands;
};

const std::vector<ServiceGrant>& granted_commands() {
  // Built on the first call and shared by later ones. A command that is not listed here does not
  // get into the grant.
  static const std::vector<ServiceGrant> table = {
      {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "version",
               "shell_version"}},
      {"autostart", {"disable", "enable", "is_enabled"}},
      {"clipboard-manager", {"read_text", "write_text"}},
      {"dialog", {"ask", "confirm", "message", "open", "save"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"fs", {"create", "exists", "open", "open_document", "read_text_file", "remove", "rename", "stage_text_piece",
              "write", "write_file", "write_text_file"}},
      {"http", {"fetch", "fetch_cancel", "fetch_read_body", "fetch_send"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"log", {"log"}},
      {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
                "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
                "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
                "set_text", "text"}},
      {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
      {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                "resolve_directory"}},
      {"process", {"exit", "restart"}},
      {"resources", {"close"}},
      {"secrets", {"delete", "get", "set"}},
      {"store", {"clear", "delete", "entries", "get", "get_store", "has", "keys", "length", "load", "reload", "reset",
                 "save", "set", "values"}},
      {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_menu",
                "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
      {"updater", {"check", "download", "download_and_install", "install"}},
      {"webview", {"get_all_webviews", "internal_toggle_devtools", "print", "webview_position", "webview_size"}},
      {"window", {"available_monitors", "current_monitor", "cursor_position", "get_all_windows", "inner_position",
                  "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable", "is_decorated",
                  "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable",
                  "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size",
                  "primary_monitor", "scale_factor", "set_always_on_top", "set_closable", "set_decorations",
                  "set_focus", "set_maximizable", "set_minimizable", "set_position", "set_resizable", "set_size",
                  "set_title_bar_style", "start_dragging", "theme", "title"}},
  };
  return table;
}

// Joins the two names as in "plugin:fs|open". The service has to be part of the id because command
// names repeat: "open" is listed for both dialog and fs, and "get" for menu, secrets and store.
std::string id(const char* service, const char* command) {
  return std::string("plugin:") + service + "|" + command;
}

}  // namespace

shell::Grant main_window_grant() {
  shell::Grant grant;
  grant.window = main_window;
  for (const auto& s : granted_commands())
    for (const char* c : s.commands) grant.commands.insert(id(s.service, c));
  using Kind = shell::Scope::Kind;
  // The key must equal the id inserted from the table, and "url" names the argument the scope is
  // about. This is the one scope here with a host list, and its three hosts come from the build
  // settings.
  grant.scopes[id("opener", "open_url")] = {Kind::HttpsOrigins, "url",
                                             {build::site_host, build::maker_site_host, build::maker_tools_host}};
  // The two scopes below are about the argument "path" and carry an empty host list, since their
  // kinds name no particular hosts.
  grant.scopes[id("opener", "open_path")] = {Kind::AnyPath, "path", {}};
  grant.scopes[id("opener", "reveal_item_in_dir")] = {Kind::AnyUrl, "path", {}};
  return grant;
}

}  // namespace quorvane::context
