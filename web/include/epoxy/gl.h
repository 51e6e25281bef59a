// The GL loader's header for the browser build: WebGL 2 is GLES 3.0, whose calls emscripten
// declares and links directly, so nothing is loaded at run time.
#pragma once

#include <GLES3/gl3.h>
