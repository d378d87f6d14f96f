#pragma once
// A system library opened while the game runs rather than when it starts: the window's, the sound
// card's and the GPU's libraries, with the display and sound-server libraries they bring, would cost
// a headless run most of its start-up, and it never uses them. Desktop only: the browser build
// links its few libraries in.
#include <string>

class SharedLibrary {
 public:
  // Opens `name` (a file name the dynamic loader looks for) for the rest of the process. False,
  // with `error` naming the library and saying why, when it cannot be opened.
  bool Open(const char* name, std::string& error);
  // Opens `name` the first time it is called and has `findAll(library, error)` look its functions
  // up (with Find); every later call gives the outcome of that one try. False, with `error` saying
  // why, when the library or one of the functions cannot be had.
  template <typename FindAll>
  static bool OpenOnce(const char* name, FindAll findAll, std::string& error) {
    static const std::string failure = [&] {
      static SharedLibrary library;
      std::string why;
      if (library.Open(name, why)) findAll(library, why);
      return why;
    }();
    error = failure;
    return failure.empty();
  }
  // Looks `function` up into `pointer`; false, with `error` naming the library and the function,
  // when the library (open or not) has no such function.
  template <typename Function>
  bool Find(const char* function, Function*& pointer, std::string& error) const {
    pointer = reinterpret_cast<Function*>(Symbol(function, error));
    return pointer != nullptr;
  }

 private:
  void* Symbol(const char* function, std::string& error) const;

  void* _handle = nullptr;
  std::string _name;
};
