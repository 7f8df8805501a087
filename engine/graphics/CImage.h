#pragma once
// The engine's picture: a texture loaded from an image file, an off-screen render target of a
// given size (a plane), or the device's back buffer. Every image can be drawn into (it becomes
// the render target with a pixel camera and puts the previous target back afterwards) and can
// be drawn as a textured quad in 3-D space. Clean-up and restore around a device reset keep
// the object, so pointers to it stay valid.
#include <memory>
#include <string>

#include "engine/graphics/CFont.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/Types.h"

namespace Vantor {

// What is known of an image's pixels: for a file its own size, for a plane and the back
// buffer the surface's size.
struct ImageInfo {
  int width = 0;
  int height = 0;
  gfx::Format format = gfx::Format::Unknown;
};

class CImage {
public:
  enum Kind { kBackBuffer = 0, kPlane = 1, kFile = 2 };

  static void SetDevice(gfx::Device* device);
  static gfx::Device* GetDevice();

  CImage(const std::string& path, const std::string& name);                   // file image
  CImage(int width, int height, const std::string& name, bool floatFormat);   // plane
  explicit CImage(const std::string& name);                                   // back buffer
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // Drawing into this image. Positions are pixels of this image (top left 0, 0).
  void DrawImage(float x0, float x1, float y0, float y1, CImage* source, int srcLeft, int srcRight, int srcTop,
                 int srcBottom, int filter, int blendMode, float alpha);
  void FillRect(float x0, float x1, float y0, float y1, gfx::Colour colour, int blendMode);
  void DrawText(CFont* font, float x, float y, const char* text, gfx::Colour colour, int align);
  void DrawTextDefault(float x, float y, const char* text, gfx::Colour colour, int align);
  void Clear(gfx::Colour colour);
  void SetAsTarget();

  // The image as a textured quad (p0 top left, p1 top right, p2 bottom right, p3 bottom left)
  // in the device's current transforms and render target.
  void Draw(float p0x, float p0y, float p0z, float p1x, float p1y, float p1z, float p2x, float p2y, float p2z,
            float p3x, float p3y, float p3z, CImage* source, int srcLeft, int srcRight, int srcTop, int srcBottom,
            int filter, int blendMode, float alpha);

  void CleanUp();
  void Restore();

  gfx::Texture* GetTexture() const { return texture_.get(); }
  const std::shared_ptr<gfx::Surface>& GetSurface() const { return surface_; }
  int GetWidth() const { return surfaceWidth_; }    // surface size
  int GetHeight() const { return surfaceHeight_; }
  gfx::Format GetFormat() const { return surfaceFormat_; }
  const ImageInfo& GetInfo() const { return info_; }
  const std::string& GetName() const { return name_; }
  const std::string& GetPath() const { return path_; }
  int GetKind() const { return kind_; }
  CFont* GetDefaultFont() const { return defaultFont_.get(); }

private:
  struct SavedTarget {
    std::shared_ptr<gfx::Surface> target;
    std::shared_ptr<gfx::Surface> depth;
    gfx::Viewport viewport;
    gfx::Matrix view, projection, world;
  };
  void Init();
  SavedTarget Save() const;
  void RestoreTarget(const SavedTarget& saved) const;
  void CreateTexture();
  void CreatePlane();
  void AcquireBackBuffer();
  void ReadSurface();
  gfx::Colour VertexAlpha(float alpha) const;

  gfx::Matrix world_;
  int kind_ = kFile;
  std::string path_;
  int planeWidth_ = 0, planeHeight_ = 0;
  bool floatFormat_ = false;
  std::string name_;
  ImageInfo info_;
  std::unique_ptr<CFont> defaultFont_;
  gfx::VertexPositionColourTex texturedQuad_[4] = {};
  gfx::VertexPositionColour colouredQuad_[4] = {};
  std::shared_ptr<gfx::Surface> surface_;
  int surfaceWidth_ = 0, surfaceHeight_ = 0;
  gfx::Format surfaceFormat_ = gfx::Format::Unknown;
  std::shared_ptr<gfx::Texture> texture_;
};

}  // namespace Vantor
