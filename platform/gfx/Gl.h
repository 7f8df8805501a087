#pragma once
// OpenGL core declarations for the layer's own sources (the functions come from libOpenGL).
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
