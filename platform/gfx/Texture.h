#pragma once
// Textures and surfaces. A texture is a 2-D GL texture with one level that can be sampled and
// drawn into; a surface is something a draw can write to: level 0 of a texture, the back
// buffer's colour, or the back buffer's depth-stencil. Both are handed out as shared pointers:
// dropping the last reference frees the GL object (on the thread whose context is current).
#include <memory>

#include "platform/gfx/Types.h"

namespace gfx {

class Surface;

// Counts deleted textures and framebuffers (GL unbinds them everywhere when they are deleted,
// so binding caches must be dropped when this changes).
unsigned TextureDeletionCount();

class Texture : public std::enable_shared_from_this<Texture> {
public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }
  unsigned GlName() const { return name_; }
  // Level 0 as a render-target surface (the same object while someone holds it).
  std::shared_ptr<Surface> GetSurface();

private:
  friend class Device;
  Texture() = default;
  unsigned name_ = 0;
  int width_ = 0, height_ = 0;
  Format format_ = Format::Unknown;
  std::weak_ptr<Surface> surface_;
};

class Surface {
public:
  enum class Kind { Texture, BackBuffer, DepthStencil };
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  Kind GetKind() const { return kind_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Format GetFormat() const { return format_; }
  int Samples() const { return samples_; }
  Texture* GetTexture() const { return texture_.get(); }

private:
  friend class Device;
  friend class Texture;
  Surface() = default;
  Kind kind_ = Kind::Texture;
  int width_ = 0, height_ = 0, samples_ = 0;
  Format format_ = Format::Unknown;
  std::shared_ptr<Texture> texture_;  // Kind::Texture
  unsigned renderbuffer_ = 0;         // BackBuffer colour or DepthStencil storage
  unsigned framebuffer_ = 0;          // colour surfaces: the framebuffer that draws into it
  unsigned serial_ = 0;               // depth-stencils: unique for the process, never reused
  unsigned attachedDepthSerial_ = 0;  // colour surfaces: the depth-stencil attached (0: none)
};

}  // namespace gfx
