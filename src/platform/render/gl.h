#pragma once
// OpenGL ES 3.0: the one graphics API of the renderer, in the window and headless alike.
#include <GLES3/gl3.h>
