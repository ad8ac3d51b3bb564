/*
 * Keeps one shared value per type in a map under a mutex and ends the program when a type is
 * registered twice. Entries are not replaced or removed, so a pointer from get stays valid as long
 * as the registry.
 */
#include "shell/state_registry.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace quorvane::shell {

std::string type_name(std::type_index type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // A failed demangling falls back to the raw type name. The demangled text comes from malloc,
  // hence the free, which accepts null.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

void StateRegistry::insert(std::type_index type, std::shared_ptr<void> value) {
  std::lock_guard lock(mutex_);
  if (!values_.emplace(type, std::move(value)).second) {
    const std::string message = "state for type '" + type_name(type) + "' is already being managed";
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
  }
}

void* StateRegistry::get(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto found = values_.find(type);
  return found == values_.end() ? nullptr : found->second.get();
}

}  // namespace quorvane::shell
