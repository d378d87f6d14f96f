#pragma once
// One game-wide event: an ordered list of handlers, each an object's method or a free function.
//
//   _subscriptions.Add(GlobalEvents::Of(GetEngine()).OnLevelFinished.Connect<&WindowMain::LevelFinished>(this));
//   GlobalEvents::Of(GetEngine()).OnLevelFinished.Raise();
//
// A method of a scene object's component or of an asset is registered through Connect: the handler
// stays as long as the returned subscription, which its owner keeps as a member, so it ends with
// the owner and can never be called on a destroyed object. Static functions (and plain objects that
// manage their own lifetime) use Subscribe and Unsubscribe.
//
// A raise calls the handlers registered when it began, in registration order: one added by a handler
// waits for the next raise, and one removed (its owner ended) is not called any more, in this raise
// or later. Raising allocates nothing.
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/object.h"

// One handler's registration on an event. Move-only; removes the handler when it is destroyed or
// reset. The event must outlive it (the game's events live for the whole run), and an owner that
// keeps subscriptions to its own methods stays where it is (not copyable, not moved).
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      _event = std::exchange(other._event, nullptr);
      _object = other._object;
      _thunk = other._thunk;
      _remove = other._remove;
    }
    return *this;
  }
  ~Subscription() { Reset(); }

  void Reset() {
    if (void* event = std::exchange(_event, nullptr)) _remove(event, _object, _thunk);
  }
  explicit operator bool() const { return _event != nullptr; }

 private:
  template <class... Args>
  friend class Event;
  using AnyThunk = void (*)();
  using Remover = void (*)(void* event, void* object, AnyThunk thunk);
  Subscription(void* event, void* object, AnyThunk thunk, Remover remove)
      : _event(event), _object(object), _thunk(thunk), _remove(remove) {}

  void* _event = nullptr;
  void* _object = nullptr;
  AnyThunk _thunk = nullptr;
  Remover _remove = nullptr;
};

// The subscriptions of one owner, ended together when the owner goes.
class Subscriptions {
 public:
  void Add(Subscription subscription) { _items.push_back(std::move(subscription)); }
  void Clear() { _items.clear(); }
  bool Empty() const { return _items.empty(); }

 private:
  std::vector<Subscription> _items;
};

// Handlers registered on every event of the process, for the debug stats of long runs (a count that
// climbs from level to level is a leak of subscriptions).
struct EventHandlers {
  static std::ptrdiff_t Live() { return live; }

 private:
  template <class... Args>
  friend class Event;
  static inline std::ptrdiff_t live = 0;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() {
    Clear();
    Release(_list);
  }

  template <auto Method, class C>
  void Subscribe(C* object) {
    static_assert(!std::is_base_of_v<Object, C>,
                  "components and assets register through Connect, so that their handlers end with them");
    Add({object, &MethodThunk<Method, C>});
  }
  // Registers the handler for as long as the returned subscription lives.
  template <auto Method, class C>
  Subscription Connect(C* object) {
    const Handler h{object, &MethodThunk<Method, C>};
    Add(h);
    return Subscription(this, object, reinterpret_cast<Subscription::AnyThunk>(h.thunk), &RemoveErased);
  }
  template <auto Function>
  void Subscribe() {
    Add({nullptr, &FunctionThunk<Function>});
  }
  // Removes the most recent registration of exactly this handler; nothing if there is none.
  template <auto Method, class C>
  void Unsubscribe(C* object) {
    Remove({object, &MethodThunk<Method, C>});
  }
  template <auto Function>
  void Unsubscribe() {
    Remove({nullptr, &FunctionThunk<Function>});
  }

  void Raise(Args... args) const {
    List* list = _list;
    if (!list || list->count == 0) return;
    ++list->refs;  // keeps the list while handlers run, even if the event goes meanwhile
    // Those added during the raise lie past the end it began with; those removed are skipped, so
    // that no handler runs after its owner has ended. Looked up by index: an addition may move the list.
    const std::size_t end = list->items.size();
    for (std::size_t i = 0; i < end; ++i)
      if (const Handler h = list->items[i]; h.thunk) h.thunk(h.object, args...);
    Release(list);
  }

  std::size_t Count() const { return _list ? _list->count : 0; }
  void Clear() {
    if (!_list) return;
    EventHandlers::live -= static_cast<std::ptrdiff_t>(_list->count);
    _list->count = 0;
    if (_list->refs > 1) {
      for (Handler& h : _list->items) h.thunk = nullptr;
    } else {
      _list->items.clear();
    }
  }

 private:
  using Thunk = void (*)(void*, Args...);
  struct Handler {
    void* object;
    Thunk thunk;  // nullptr once removed during a raise
    bool operator==(const Handler&) const = default;
  };
  struct List {
    int refs = 1;  // the event's own, and one per raise running
    std::size_t count = 0;  // handlers not removed
    std::vector<Handler> items;
  };

  template <auto Method, class C>
  static void MethodThunk(void* o, Args... args) {
    (static_cast<C*>(o)->*Method)(args...);
  }
  template <auto Function>
  static void FunctionThunk(void*, Args... args) {
    Function(args...);
  }

  static void RemoveErased(void* event, void* object, Subscription::AnyThunk thunk) {
    static_cast<Event*>(event)->RemoveOne({object, reinterpret_cast<Thunk>(thunk)});
  }
  // Drops one reference; the last raise of a list with removed handlers closes their gaps.
  static void Release(List* list) {
    if (!list) return;
    if (--list->refs == 0) {
      delete list;
    } else if (list->refs == 1 && list->count != list->items.size()) {
      auto& items = list->items;
      items.erase(std::remove_if(items.begin(), items.end(), [](const Handler& h) { return !h.thunk; }), items.end());
    }
  }
  void Add(const Handler& h) {
    if (!_list) _list = new List();
    _list->items.push_back(h);
    ++_list->count;
    ++EventHandlers::live;
  }
  void Remove(const Handler& h) {
    if (!_list) return;
    for (std::size_t i = _list->items.size(); i-- > 0;)
      if (_list->items[i] == h) return RemoveAt(i);
  }
  // A subscription ends one registration of its handler (an owner that connected one method twice
  // holds two alike): looked for from both ends at once, so that a crowd whose members connected in
  // turn finds each one at once whether it leaves in the order it came or the other way round.
  void RemoveOne(const Handler& h) {
    if (!_list) return;
    const std::vector<Handler>& items = _list->items;
    for (std::size_t front = 0, back = items.size(); front < back; ++front) {
      if (items[--back] == h) return RemoveAt(back);
      if (items[front] == h) return RemoveAt(front);
    }
  }
  // While a raise runs, the handler is only marked, so that the raise skips it and its indices stay.
  void RemoveAt(std::size_t i) {
    if (_list->refs > 1) _list->items[i].thunk = nullptr;
    else _list->items.erase(_list->items.begin() + static_cast<long>(i));
    --_list->count;
    --EventHandlers::live;
  }

  mutable List* _list = nullptr;
};
