#include "platform/shared_library.h"

#include <dlfcn.h>

bool SharedLibrary::Open(const char* name, std::string& error) {
  _name = name;
  // Opened for good: nothing of it may be unloaded while threads it started (sound) still run.
  _handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (_handle) return true;
  const char* why = dlerror();
  error = _name + " cannot be loaded: " + (why ? why : "unknown reason");
  return false;
}

void* SharedLibrary::Symbol(const char* function, std::string& error) const {
  if (!_handle) {
    error = (_name.empty() ? std::string("no library") : _name) + " is not loaded, so it has no " + function;
    return nullptr;
  }
  dlerror();
  void* address = dlsym(_handle, function);
  if (!address) error = _name + " has no " + function;
  return address;
}
