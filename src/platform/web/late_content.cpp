/*
 * Collects the files that Resources asks for and fetches them once AfterFrame is called. The
 * page's script writes each one into emscripten's file system, then calls back through the
 * exported functions, which pass the outcome on to Resources. Module.railshotLateOwner holds the
 * address of the object that asked last, and an answer for another owner is dropped.
 */
#include "platform/web/late_content.h"

#include <emscripten.h>

#include <string>

#include "platform/content/resources.h"

namespace {
// The site names the file by its hash (the page's locateFile knows it); the answer comes back to
// the LateContent that asked, unless it is gone by then.
EM_JS(void, Fetch, (LateContent* owner, const char* file, const char* path), {
  const name = UTF8ToString(file);
  const where = UTF8ToString(path);
  const url = Module.locateFile ? Module.locateFile("content/" + name, "") : "content/" + name;
  const answer = (f, ...texts) => {
    if (Module.railshotLateOwner !== owner) return;
    const pointers = texts.map((text) => {
      const size = lengthBytesUTF8(text) + 1;
      const p = _malloc(size);
      stringToUTF8(text, p, size);
      return p;
    });
    f(owner, ...pointers);
    pointers.forEach(_free);
  };
  Module.railshotLateOwner = owner;
  fetch(url).then((response) => {
    if (!response.ok) throw new Error("HTTP " + response.status + " for " + url);
    return response.arrayBuffer();
  }).then((bytes) => {
    if (Module.railshotLateOwner !== owner) return;
    FS.writeFile(where, new Uint8Array(bytes));
    answer(_railshot_late_content_arrived, name);
    if (typeof Module.railshotLateFile === "function") Module.railshotLateFile(name);
  }).catch((e) => answer(_railshot_late_content_failed, name, String(e && e.message ? e.message : e)));
});

// Clears the mark only if it is still this owner's, so a newer LateContent keeps its own.
EM_JS(void, Forget, (LateContent* owner), {
  if (Module.railshotLateOwner === owner) Module.railshotLateOwner = 0;
});
}  // namespace

// The script frees the strings when this call returns, so whoever needs them longer must copy
// them.
extern "C" EMSCRIPTEN_KEEPALIVE void railshot_late_content_arrived(LateContent* owner, const char* file) {
  owner->Arrived(file);
}

extern "C" EMSCRIPTEN_KEEPALIVE void railshot_late_content_failed(LateContent* owner, const char* file, const char* why) {
  owner->Failed(file, why);
}

LateContent::LateContent(Resources& resources) : _resources(resources) {
  _resources.SetFetcher([this](const std::string& file) { _wanted.push_back(file); });
}

// The fetcher captures this object, so it is taken out before the object goes.
LateContent::~LateContent() {
  _resources.SetFetcher(nullptr);
  Forget(this);
}

void LateContent::AfterFrame() {
  // Fetch copies both strings before it returns, so the temporary path and the clearing below do
  // no harm.
  for (const std::string& file : _wanted) Fetch(this, file.c_str(), (_resources.ContentDir() / file).c_str());
  _wanted.clear();
}

void LateContent::Arrived(const char* file) { _resources.Arrived(file); }

void LateContent::Failed(const char* file, const char* why) { _resources.NotFetched(file, why); }
