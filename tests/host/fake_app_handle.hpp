#pragma once
// An application handle without a window: records emitted events, keeps
// managed state in a StateRegistry, and can be told to fail emitting.
#include <optional>
#include <string>
#include <vector>

#include "shell/app_handle.hpp"
#include "shell/state_registry.hpp"

namespace quorvane::testing {

class FakeAppHandle : public shell::AppHandle {
 public:
  struct Event {
    std::string name;
    Json payload;
    bool operator==(const Event&) const = default;
  };

  shell::StateRegistry states;
  std::vector<Event> emitted;
  std::optional<std::string> emit_error;

  Result<void> emit(std::string_view event, const Json& payload) override {
    if (emit_error) return fail(*emit_error);
    emitted.push_back({std::string(event), payload});
    return {};
  }

  shell::WindowHandle* window(std::string_view) override { return nullptr; }

 protected:
  void* state_ptr(std::type_index type) override { return states.get(type); }
  void* find_state_ptr(std::type_index type) override { return states.get(type); }
};

}  // namespace quorvane::testing
