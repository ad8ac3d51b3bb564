/*
 * Gathers the build settings, the embedded files and the product's constants into the one context
 * the shell starts from. It reads everything afresh on each call and keeps no state.
 */
#include "context/context.hpp"

#include "context/build_config.hpp"
#include "context/endpoints.hpp"
#include "context/stack_addresses.hpp"

namespace quorvane::context {

std::span<const unsigned char> window_icon_rgba();

shell::AppContext generate_context() {
  shell::AppContext ctx;
  ctx.identity = {product_name, build::program_version(), identifier, description};
  shell::WindowDefinition main;
  main.label = main_window;
  main.page = "index.html";
  main.title = product_name;
  main.width = 800;
  main.height = 600;
  // The window is created hidden, so it stays unseen until other code shows it.
  main.visible = false;
  main.maximized = true;
  // Stores a copy; later changes to main would not reach the context.
  ctx.windows.push_back(main);
  ctx.grant = main_window_grant();
  ctx.assets = embedded_assets();
  // Left at its default unless the build uses a development server.
  if (build::dev_server) ctx.dev_url = build::dev_server_url;
  ctx.window_icon = {32, 32, window_icon_rgba()};
  ctx.page_error_endpoint = interface_error_endpoint();
  ctx.trusted_loopback_certificate = test_certificate();
  ctx.page_settings = {{"stackServiceBaseUrl", stack_service_base_url()},
                       {"stackViewerBaseUrl", stack_viewer_base_url()}};
  ctx.updater_public_key = build::updater_public_key;
  ctx.document_types = {{document_extension, document_mime_type}};
  return ctx;
}

}  // namespace quorvane::context
