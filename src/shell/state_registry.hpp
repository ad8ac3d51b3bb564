#pragma once
// Managed state by type: one value per type, put under management while the
// application is assembled and reachable from any thread afterwards.
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace quorvane::shell {

class StateRegistry {
 public:
  // A second value of a type that is already managed ends the program.
  template <class T>
  void manage(std::shared_ptr<T> value) {
    insert(typeid(T), std::shared_ptr<void>(std::move(value)));
  }

  // The managed value of that type, or null when none is managed.
  void* get(std::type_index type) const;

  template <class T>
  T* find() const {
    return static_cast<T*>(get(typeid(T)));
  }

 private:
  void insert(std::type_index type, std::shared_ptr<void> value);

  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
};

// The readable C++ name of a type, e.g. "quorvane::app::AppState".
std::string type_name(std::type_index type);

}  // namespace quorvane::shell
