#pragma once
// What program code sees of the running application: events to the page,
// managed state by type, and the windows by label. No GTK types here.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::shell {

class WindowHandle {
 public:
  virtual ~WindowHandle() = default;
  virtual std::string label() const = 0;
  virtual Result<void> show() = 0;
  virtual Result<void> set_focus() = 0;
  // Asks for the keyboard focus only: a window that is hidden or minimised
  // stays so.
  virtual Result<void> request_focus() = 0;
};

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  // Sends an event to every page and listener; callable from any thread.
  virtual Result<void> emit(std::string_view event, const Json& payload) = 0;

  // The window with this label, or null; main thread only.
  virtual WindowHandle* window(std::string_view label) = 0;

  template <class T>
  T& state() {
    return *static_cast<T*>(state_ptr(typeid(T)));
  }

  // The managed value of that type, or null when it was never managed.
  template <class T>
  T* find_state() {
    return static_cast<T*>(find_state_ptr(typeid(T)));
  }

 protected:
  // The managed value of that type; a type never managed is a programming error.
  virtual void* state_ptr(std::type_index type) = 0;
  virtual void* find_state_ptr(std::type_index type) = 0;
};

}  // namespace quorvane::shell
