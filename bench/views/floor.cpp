// The floor of opening a document: a minimal WebKitGTK program that reads the
// file through a custom scheme, parses it, groups the items by parent and
// draws the same first columns (the top-level items, and the children of the
// first one), in a window created maximised and shown at once. It prints the
// time (ms since the epoch) of the first frame holding rows, then ends, or
// stays idle with --stay. With --automation it can be driven by
// WebKitWebDriver like the program, so that both pay the driver alike.
//   bench_views_floor [--automation] document.qvn [--stay]
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Set in main before the main loop starts and read by the callbacks, which run inside that loop.
std::string document_path;
bool stay = false;
bool automation = false;
GtkWidget* view = nullptr;

// The script fetches the document, groups the items by parent in one pass, and sorts only the two
// lists it draws. A column gets the rows that fit plus ten: a height of 600 gives ceil(600 / 35) +
// 10 = 28. The frame callback is requested after the rows are in the page, so it runs as the first
// frame with them is prepared. timeOrigin plus now() turns the page's clock into milliseconds
// since the epoch.
constexpr const char* page = R"(<!doctype html><html><head><meta charset=utf-8><style>
body { margin: 0; background: #1b1d21; color: #eeeff1; font: 14px sans-serif; overflow: hidden; }
.strip { display: flex; height: 100vh; }
.column { width: 350px; flex: none; border-right: 1px solid #323337; overflow: hidden; }
.row { display: flex; gap: 8px; align-items: center; min-height: 35px; padding: 0 12px; }
.box { width: 14px; height: 14px; border: 1.5px solid #5c5e63; border-radius: 4px; }
.box.done { background: #3280ff; }
</style></head><body><div class=strip id=strip></div><script type=module>
const text = await (await fetch('floor://localhost/document')).text();
const items = JSON.parse(text);
const children = new Map();
for (const item of items) {
  const list = children.get(item.parent_id);
  if (list === undefined) children.set(item.parent_id, [item]);
  else list.push(item);
}
const sorted = (id) => [...(children.get(id) ?? [])].sort((a, b) => (a.position < b.position ? -1 : a.position > b.position ? 1 : 0));
const strip = document.getElementById('strip');
const rowsShown = Math.ceil(innerHeight / 35) + 10;
const column = (list) => {
  const box = document.createElement('div');
  box.className = 'column';
  for (const item of list.slice(0, rowsShown)) {
    const row = document.createElement('div');
    row.className = 'row';
    const mark = document.createElement('span');
    mark.className = item.finished ? 'box done' : 'box';
    const label = document.createElement('span');
    label.textContent = item.text;
    row.append(mark, label);
    box.append(row);
  }
  strip.append(box);
};
const top = sorted('root');
column(top);
if (top.length > 0) column(sorted(top[0].id));
window.documentItems = items;
requestAnimationFrame(() => window.webkit.messageHandlers.bench.postMessage(performance.timeOrigin + performance.now()));
</script></body></html>)";

// Takes over the caller's reference to bytes. The stream holds its own reference, and the request
// holds one to the stream, so both can be released here before the data has been read.
void finish(WebKitURISchemeRequest* request, GBytes* bytes, const char* type) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)), type);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

void on_request(WebKitURISchemeRequest* request, gpointer) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  // Only this path gives the document; any other, /index.html included, gets the page. The file is
  // read when the page asks for it, so the reading is part of the measured time.
  if (std::strcmp(path, "/document") == 0) {
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(document_path.c_str(), &contents, &length, &error)) {
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    // The byte object takes over contents and frees it later, so there is no g_free here.
    finish(request, g_bytes_new_take(contents, length), "application/json");
    return;
  }
  // The page text is a constant that lives as long as the program, so it is served without a copy.
  finish(request, g_bytes_new_static(page, std::strlen(page)), "text/html");
}

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  // The value belongs to result and must not be released here.
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  std::printf("floor: rows drawn at %.3f\n", jsc_value_to_double(value));
  // Output to a pipe is buffered, and with --stay the program does not end, so the line would
  // otherwise not reach the reader.
  std::fflush(stdout);
  if (!stay) gtk_main_quit();
}

// Hands the driver the view that already shows the document instead of making a new one.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer) { return WEBKIT_WEB_VIEW(view); }

// The session object first exists when this signal arrives, so its own handler can only be
// connected here.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Runs before the loop because it removes GTK's own options from argv, which would otherwise be
  // taken for the document path.
  gtk_init(&argc, &argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stay") == 0) stay = true;
    else if (std::strcmp(argv[i], "--automation") == 0) automation = stay = true;
    else document_path = argv[i];
  }
  if (document_path.empty()) {
    std::fprintf(stderr, "usage: %s [--automation] document.qvn [--stay]\n", argv[0]);
    return 2;
  }
  WebKitWebContext* context = webkit_web_context_new();
  if (automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
  }
  // The scheme must be known to the context before the view loads an address that uses it.
  webkit_web_context_register_uri_scheme(context, "floor", on_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "floor");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "floor");
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // The name has to match both messageHandlers.bench in the page and the detail of the signal
  // below. It is registered before loading, so the script finds the handler.
  webkit_user_content_manager_register_script_message_handler(content, "bench");
  g_signal_connect(content, "script-message-received::bench", G_CALLBACK(on_message), nullptr);
  // The context, the content manager and the automation flag can be set only while the view is
  // constructed, hence g_object_new with properties.
  view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                 "is-controlled-by-automation", automation ? TRUE : FALSE, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Floor");
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_window_maximize(GTK_WINDOW(window));
  gtk_container_add(GTK_CONTAINER(window), view);
  // Shown before the load starts, because WebKit holds back animation frames of a page that is not
  // visible.
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floor://localhost/index.html");
  gtk_main();
  return 0;
}
