#pragma once
// The storage of a named resource manager: objects in creation order (indices are vector
// positions; removing one moves the later ones down) and a name lookup. A name reaches the
// first object created under it; when that object is removed, the next one of that name (if
// any) takes its place. The store owns every object, so each is cleaned up, restored and
// deleted with the manager, duplicates included.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor {

template <class T>
class CNamedStore {
public:
  // Appends the object; returns its index.
  int Add(std::string name, std::unique_ptr<T> object) {
    T* raw = object.get();
    entries_.push_back({name, std::move(object)});
    byName_.emplace(std::move(name), raw);  // keeps an existing binding
    return static_cast<int>(entries_.size()) - 1;
  }

  T* Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
  }

  // Null for an index outside the store.
  T* At(int index) const {
    if (index < 0 || index >= Size()) return nullptr;
    return entries_[static_cast<std::size_t>(index)].object.get();
  }
  int Size() const { return static_cast<int>(entries_.size()); }

  // Removes and deletes the object the name reaches; false when the name is not registered.
  bool RemoveByName(const std::string& name) {
    T* target = Find(name);
    if (target == nullptr) return false;
    return RemoveByPointer(target);
  }

  // Removes and deletes the object; false when the store does not hold it.
  bool RemoveByPointer(T* object) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.object.get() == object; });
    if (it == entries_.end()) return false;
    std::string name = it->name;
    std::unique_ptr<T> doomed = std::move(it->object);
    entries_.erase(it);
    auto bound = byName_.find(name);
    if (bound != byName_.end() && bound->second == object) {
      byName_.erase(bound);
      for (const Entry& e : entries_)
        if (e.name == name) {
          byName_.emplace(name, e.object.get());
          break;
        }
    }
    return true;  // `doomed` deletes the object here
  }

  // Every object: the named ones in byte-wise name order, then duplicates in index order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [name, object] : byName_) f(object);
    for (const Entry& e : entries_)
      if (Find(e.name) != e.object.get()) f(e.object.get());
  }

  // Deletes every object (name order, then duplicates) and empties the store.
  void Clear() {
    std::vector<std::unique_ptr<T>> doomed;
    for (const auto& [name, object] : byName_) {
      for (Entry& e : entries_)
        if (e.object.get() == object) doomed.push_back(std::move(e.object));
    }
    for (Entry& e : entries_)
      if (e.object) doomed.push_back(std::move(e.object));
    byName_.clear();
    entries_.clear();
    for (auto& d : doomed) d.reset();
  }

private:
  struct Entry {
    std::string name;
    std::unique_ptr<T> object;
  };
  std::vector<Entry> entries_;
  std::map<std::string, T*> byName_;
};

}  // namespace Vantor
