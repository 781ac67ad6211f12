// The host's list of reactors of one notifier: kept in the order they were added, and safe to change while a
// notification runs (a reactor may remove, even delete, itself or another, or add one, from inside a notification).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <class Reactor>
class PfReactorList {
 public:
  // False for null or a reactor already there.
  bool add(Reactor* reactor) {
    if (reactor == nullptr || has(reactor)) return false;
    mEntries.push_back(Entry{reactor, ++mLastSerial});
    return true;
  }
  // False when it is not there.
  bool remove(Reactor* reactor) {
    auto it =
        std::find_if(mEntries.begin(), mEntries.end(), [reactor](const Entry& e) { return e.reactor == reactor; });
    if (it == mEntries.end()) return false;
    mEntries.erase(it);
    return true;
  }
  bool has(const Reactor* reactor) const {
    return std::any_of(mEntries.begin(), mEntries.end(), [reactor](const Entry& e) { return e.reactor == reactor; });
  }
  bool empty() const { return mEntries.empty(); }
  std::vector<Reactor*> reactors() const {
    std::vector<Reactor*> out;
    for (const Entry& e : mEntries) out.push_back(e.reactor);
    return out;
  }
  // Calls notify with each reactor present when the round starts, in order. One removed during the round is not
  // called again (nor one added at the address of a removed one: the serial tells them apart); one added during
  // the round is first called in the next.
  template <class Notify>
  void notify(Notify notify) {
    const std::vector<Entry> round = mEntries;
    for (const Entry& e : round)
      if (stillThere(e)) notify(e.reactor);
  }

 private:
  struct Entry {
    Reactor* reactor;
    std::uint64_t serial;
  };
  bool stillThere(const Entry& wanted) const {
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&wanted](const Entry& e) { return e.serial == wanted.serial; });
  }
  std::vector<Entry> mEntries;
  std::uint64_t mLastSerial = 0;
};
