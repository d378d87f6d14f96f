/*
 * Hands CanvasGroup to RS_REGISTER, and defines nothing else of its own.
 */
#include "platform/widgets/canvas_group.h"

RS_REGISTER(CanvasGroup)
