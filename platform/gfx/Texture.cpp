#include "platform/gfx/Texture.h"

#include "platform/gfx/Gl.h"

namespace gfx {
namespace {
unsigned g_deletions = 0;  // main thread only, like all drawing
}  // namespace

unsigned TextureDeletionCount() { return g_deletions; }

Texture::~Texture() {
  if (name_ != 0) {
    glDeleteTextures(1, &name_);
    ++g_deletions;
  }
}

std::shared_ptr<Surface> Texture::GetSurface() {
  if (auto existing = surface_.lock()) return existing;
  std::shared_ptr<Surface> surface(new Surface());
  surface->kind_ = Surface::Kind::Texture;
  surface->width_ = width_;
  surface->height_ = height_;
  surface->format_ = format_;
  surface->texture_ = shared_from_this();
  surface_ = surface;
  return surface;
}

Surface::~Surface() {
  if (framebuffer_ != 0) {
    glDeleteFramebuffers(1, &framebuffer_);
    ++g_deletions;  // a bound framebuffer that goes falls back to none
  }
  if (renderbuffer_ != 0) glDeleteRenderbuffers(1, &renderbuffer_);
}

}  // namespace gfx
