#pragma once
#include <memory>

#include "shell/application.hpp"

namespace quorvane::shell {
// The service "opener", always through the desktop's default handlers (never a shell):
//   open_url {url}              -> null; the grant limits the URLs
//   open_path {path}            -> null; an absolute path of an existing file or folder
//   reveal_item_in_dir {path}   -> null; the file manager shows the item
//                                  (org.freedesktop.FileManager1), else its folder opens
std::unique_ptr<Service> make_opener_service();
}  // namespace quorvane::shell
