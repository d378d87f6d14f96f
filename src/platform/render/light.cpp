#include "platform/render/light.h"

RS_REGISTER(Light)
