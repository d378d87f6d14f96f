#pragma once
#include "app/options.h"

// Loads and validates every content file; prints every problem; non-zero when there is one.
int RunCheckContent(const Options& options);
