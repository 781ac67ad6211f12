// MFC's handle maps: which C++ object stands for a window, DC, GDI object or menu handle. Permanent objects are
// the program's own; temporary ones are made on demand by FromHandle and deleted at the next idle time.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

template <typename Handle, typename Object>
class PfHandleMap {
 public:
  // How a temporary object is made around a handle, and how it lets go of it before being deleted.
  PfHandleMap(std::function<Object*(Handle)> make, std::function<void(Object*)> release)
      : make_(std::move(make)), release_(std::move(release)) {}

  Object* LookupPermanent(Handle handle) const {
    auto it = permanent_.find(handle);
    return it == permanent_.end() ? nullptr : it->second;
  }
  Object* LookupTemporary(Handle handle) const {
    auto it = temporary_.find(handle);
    return it == temporary_.end() ? nullptr : it->second.get();
  }
  Object* FromHandle(Handle handle) {
    if (handle == nullptr) return nullptr;
    if (Object* object = LookupPermanent(handle)) return object;
    if (Object* object = LookupTemporary(handle)) return object;
    std::unique_ptr<Object> made(make_(handle));
    Object* object = made.get();
    temporary_.emplace(handle, std::move(made));
    return object;
  }
  // As FromHandle, but a temporary object is made by make as a Wanted, since the caller casts the result to that
  // class (a control class around a child's handle); a temporary of another class is released and deleted at the
  // next idle time with the rest.
  template <typename Wanted, typename Make>
  Object* FromHandleOf(Handle handle, Make make) {
    if (handle == nullptr) return nullptr;
    if (Object* object = LookupPermanent(handle)) return object;
    auto it = temporary_.find(handle);
    if (it != temporary_.end()) {
      if (dynamic_cast<Wanted*>(it->second.get()) != nullptr) return it->second.get();
      release_(it->second.get());
      retired_.push_back(std::move(it->second));
      temporary_.erase(it);
    }
    std::unique_ptr<Object> made(make(handle));
    Object* object = made.get();
    temporary_.emplace(handle, std::move(made));
    return object;
  }
  // A temporary object on the handle is released first, since the permanent one now speaks for it.
  void SetPermanent(Handle handle, Object* object) {
    auto it = temporary_.find(handle);
    if (it != temporary_.end()) {
      release_(it->second.get());
      temporary_.erase(it);
    }
    permanent_[handle] = object;
  }
  void RemoveHandle(Handle handle) { permanent_.erase(handle); }
  void DeleteTemp() {
    std::unordered_map<Handle, std::unique_ptr<Object>> doomed;
    doomed.swap(temporary_);
    for (auto& entry : doomed) release_(entry.second.get());
    retired_.clear();
  }

 private:
  std::function<Object*(Handle)> make_;
  std::function<void(Object*)> release_;
  std::unordered_map<Handle, Object*> permanent_;
  std::unordered_map<Handle, std::unique_ptr<Object>> temporary_;
  std::vector<std::unique_ptr<Object>> retired_;  // released temporaries of another class
};
