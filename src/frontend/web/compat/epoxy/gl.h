// The browser's GL is WebGL 2, that is OpenGL ES 3.0: its header stands in for epoxy's.
#pragma once

#include <GLES3/gl3.h>
