#pragma once
// One game-wide event: an ordered list of handlers, each an object's method or a free function.
//
//   GlobalEvents::OnLevelFinished.Subscribe<&WindowMain::LevelFinished>(this);
//   GlobalEvents::OnLevelFinished.Unsubscribe<&WindowMain::LevelFinished>(this);
//   GlobalEvents::OnLevelFinished.Raise();
//
// A raise calls the handlers registered when it began, in registration order; changes made by a
// handler take effect from the next raise. Raising allocates nothing.
#include <cstddef>
#include <vector>

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { Release(_list); }

  template <auto Method, class C>
  void Subscribe(C* object) {
    Add({object, &MethodThunk<Method, C>});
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
    if (!list || list->items.empty()) return;
    ++list->refs;  // keeps this list alive and unchanged while handlers run
    for (const Handler& h : list->items) h.thunk(h.object, args...);
    Release(list);
  }

  std::size_t Count() const { return _list ? _list->items.size() : 0; }
  void Clear() { Writable().items.clear(); }

 private:
  struct Handler {
    void* object;
    void (*thunk)(void*, Args...);
    bool operator==(const Handler&) const = default;
  };
  struct List {
    int refs = 1;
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

  static void Release(List* list) {
    if (list && --list->refs == 0) delete list;
  }
  // The list to change: copied first when a raise is using the current one.
  List& Writable() {
    if (!_list) {
      _list = new List();
    } else if (_list->refs > 1) {
      List* copy = new List{1, _list->items};
      --_list->refs;
      _list = copy;
    }
    return *_list;
  }
  void Add(const Handler& h) { Writable().items.push_back(h); }
  void Remove(const Handler& h) {
    if (!_list) return;
    for (std::size_t i = _list->items.size(); i-- > 0;)
      if (_list->items[i] == h) {
        Writable().items.erase(Writable().items.begin() + static_cast<long>(i));
        return;
      }
  }

  mutable List* _list = nullptr;
};
