// One libFuzzer target; which one is chosen when it is built (RAILSHOT_FUZZ_TARGET).
#include <cstdlib>

#include "fuzz/targets/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const FuzzTargets::Target target = FuzzTargets::ByName(RAILSHOT_FUZZ_TARGET);
  if (!target) std::abort();
  target(data, size);
  return 0;
}
