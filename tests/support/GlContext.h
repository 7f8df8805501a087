#pragma once
// A headless OpenGL 3.3 core context for tests: EGL on Mesa's surfaceless platform, current on
// the calling thread while the object lives. Draw into the device's back buffer or render
// targets and read the pixels back; there is no window.
//
//   testsupport::GlContext gl;
//   ASSERT_TRUE(gl.Ok()) << gl.Error();
//   auto device = gfx::Device::Create({640, 480, 0});
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace testsupport {

class GlContext {
public:
  GlContext() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
      error_ = "eglGetPlatformDisplayEXT missing";
      return;
    }
    display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
      error_ = "no surfaceless EGL display";
      display_ = EGL_NO_DISPLAY;
      return;
    }
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (context_ == EGL_NO_CONTEXT) {
      error_ = "eglCreateContext failed";
      return;
    }
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
      error_ = "eglMakeCurrent failed";
      return;
    }
    ok_ = true;
  }
  ~GlContext() {
    if (display_ == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display stays initialised: Mesa's surfaceless display is shared by the process.
  }
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool ok_ = false;
  std::string error_;
};

}  // namespace testsupport
