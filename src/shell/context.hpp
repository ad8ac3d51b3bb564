#pragma once
// The build-time application context handed to the shell: identity, windows,
// the permission grant and the embedded interface files.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "shell/acl.hpp"
#include "shell/assets.hpp"

namespace quorvane::shell {

struct Identity {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::string description;
};

struct WindowDefinition {
  std::string label;
  std::string page;  // path inside the embedded files, or an absolute URL
  std::string title;
  int width = 800;
  int height = 600;
  bool visible = true;
  bool maximized = false;
};

struct Icon {
  int width = 0;
  int height = 0;
  std::span<const unsigned char> rgba;
};

// A kind of document the program keeps: file-name extension (no dot) and MIME type.
struct DocumentType {
  std::string extension;
  std::string mime_type;
};

struct AppContext {
  Identity identity;
  std::vector<WindowDefinition> windows;
  Grant grant;
  std::span<const EmbeddedAsset> assets;
  std::string dev_url;  // when not empty, pages load from there instead of the embedded files
  Icon window_icon;
  std::string updater_public_key;
  // Build settings every page reads as `window.__QUORVANE__.settings`.
  std::map<std::string, std::string> page_settings;
  std::string page_error_endpoint;         // published to the page for its error reporting
  std::string trusted_loopback_certificate;  // a PEM file the web view trusts for 127.0.0.1 (tests)
  // Files of these types that the dialogs choose are recorded in the desktop's recent files.
  std::vector<DocumentType> document_types;
};

}  // namespace quorvane::shell
