#pragma once
// The one place that includes the GL headers. Only calls that exist in both GL 3.3 core
// and GLES 3.0 are used, so the same code runs on a desktop and an ES context; Mesa's
// libGL dispatches either kind of context.
#define GL_GLEXT_PROTOTYPES 1
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>  // a browser's WebGL 2: GLES 3.0 only
#else
#include <GL/glcorearb.h>
#endif
