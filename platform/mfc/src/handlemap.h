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
    for (const Recent& recent : recent_)
      if (recent.handle == handle) return recent.object;
    Object* object = LookupPermanent(handle);
    if (object == nullptr) object = LookupTemporary(handle);
    if (object == nullptr) {
      std::unique_ptr<Object> made(make_(handle));
      object = made.get();
      temporary_.emplace(handle, std::move(made));
    }
    recent_[nextRecent_] = Recent{handle, object};
    nextRecent_ = (nextRecent_ + 1) % kRecent;
    return object;
  }
  // As FromHandle, but a temporary object is made by make as a Wanted, since the caller casts the result to that
  // class (a control class around a child's handle); a temporary of another class is released and deleted at the
  // next idle time with the rest.
  template <typename Wanted, typename Make>
  Object* FromHandleOf(Handle handle, Make make) {
    if (handle == nullptr) return nullptr;
    ForgetRecent();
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
    ForgetRecent();
    auto it = temporary_.find(handle);
    if (it != temporary_.end()) {
      release_(it->second.get());
      temporary_.erase(it);
    }
    permanent_[handle] = object;
  }
  void RemoveHandle(Handle handle) {
    ForgetRecent();
    permanent_.erase(handle);
  }
  void DeleteTemp() {
    ForgetRecent();
    std::unordered_map<Handle, std::unique_ptr<Object>> doomed;
    doomed.swap(temporary_);
    for (auto& entry : doomed) release_(entry.second.get());
    retired_.clear();
  }

 private:
  // Objects are asked for in bursts with a few handles (a font selected in and out of a DC for every text measured):
  // the last ones found answer again until the maps change.
  struct Recent {
    Handle handle = nullptr;
    Object* object = nullptr;
  };
  static constexpr size_t kRecent = 2;
  void ForgetRecent() {
    for (Recent& recent : recent_) recent = Recent{};
  }

  Recent recent_[kRecent];
  size_t nextRecent_ = 0;
  std::function<Object*(Handle)> make_;
  std::function<void(Object*)> release_;
  std::unordered_map<Handle, Object*> permanent_;
  std::unordered_map<Handle, std::unique_ptr<Object>> temporary_;
  std::vector<std::unique_ptr<Object>> retired_;  // released temporaries of another class
};
