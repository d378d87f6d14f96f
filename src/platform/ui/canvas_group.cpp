/*
 * Registers CanvasGroup; its fields and their reflection are in the header.
 */
#include "platform/ui/canvas_group.h"

RS_REGISTER(CanvasGroup)
