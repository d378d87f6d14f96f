#include "platform/web/page_notice.h"

#include <emscripten.h>

#include <string>

namespace {
// The page defines railshotNotice (index.html); without it the console alone tells.
EM_JS(void, ShowOnPage, (const char* text), {
  const message = UTF8ToString(text);
  console.error("railshot: " + message);
  if (typeof Module.railshotNotice === "function") Module.railshotNotice(message);
});
}  // namespace

namespace PageNotice {
void Show(std::string_view text) { ShowOnPage(std::string(text).c_str()); }
}  // namespace PageNotice
