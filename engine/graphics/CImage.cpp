/*
 * Holds a picture as a surface, with a texture behind it unless it is the back buffer, and draws
 * quads and text into it through one shared device. Drawing into an image saves the current
 * target, viewport, depth surface and transforms, switches to the image with a camera that maps
 * one unit to one pixel, draws, and puts the saved state back. Draw differs: it works in the
 * caller's target and transforms. CleanUp drops the device objects but keeps the kind, path and
 * plane size, from which Restore builds them again.
 */
#include "engine/graphics/CImage.h"

#include <cmath>

#include "platform/gfx/ImageFile.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

gfx::Device* g_device = nullptr;
constexpr std::size_t kMaxPathLength = 260;

using gfx::RenderState;

void SetBlend(gfx::Device& d, std::uint32_t op, std::uint32_t src, std::uint32_t dest) {
  d.SetRenderState(RenderState::AlphaBlendEnable, 1);
  d.SetRenderState(RenderState::BlendOp, op);
  d.SetRenderState(RenderState::SrcBlend, src);
  d.SetRenderState(RenderState::DestBlend, dest);
}

// Colour and alpha get the same operation, with the texture first and the vertex colour second.
// Under modulate the vertex alpha therefore scales the texture's own alpha, which is how a draw
// call's alpha fades a picture.
void SetStage(gfx::Device& d, std::uint32_t op) {
  d.SetStageState(0, gfx::StageState::ColourOp, op);
  d.SetStageState(0, gfx::StageState::ColourArg1, gfx::ArgTexture);
  d.SetStageState(0, gfx::StageState::ColourArg2, gfx::ArgDiffuse);
  d.SetStageState(0, gfx::StageState::AlphaOp, op);
  d.SetStageState(0, gfx::StageState::AlphaArg1, gfx::ArgTexture);
  d.SetStageState(0, gfx::StageState::AlphaArg2, gfx::ArgDiffuse);
}

enum class Column { DrawImage, FillRect, Draw };

// The render and texture-stage states of a blend mode for one of the three drawing operations.
void ApplyBlendMode(gfx::Device& d, int mode, Column column) {
  // The two flat operations switch depth and stencil off. Draw leaves both as the caller set them,
  // so a quad in 3-D space can still be tested against the scene.
  if (column != Column::Draw) {
    d.SetRenderState(RenderState::ZEnable, 0);
    d.SetRenderState(RenderState::StencilEnable, 0);
    d.SetRenderState(RenderState::AlphaTestEnable, 0);
  }
  // Mode 0 is ordinary transparency, 1 adds, 2 subtracts and 4 is opaque. Any other number changes
  // no blend or stage state, so the settings of the previous draw stay in force.
  switch (mode) {
    case 0:
      SetBlend(d, gfx::BlendOpAdd, gfx::BlendSrcAlpha, gfx::BlendInvSrcAlpha);
      break;
    case 1:
      // FillRect weights the old pixel by the target's own alpha instead of by one: over a target
      // alpha of 1 the two agree, over 0 the old colour is dropped.
      SetBlend(d, gfx::BlendOpAdd, gfx::BlendSrcAlpha, column == Column::FillRect ? gfx::BlendDestAlpha : gfx::BlendOne);
      break;
    case 2:
      // Reverse subtract takes the source from the target: target 0.8, source 0.5 and alpha 0.4
      // give 0.8 - 0.5 * 0.4 = 0.6.
      SetBlend(d, gfx::BlendOpRevSubtract, gfx::BlendSrcAlpha, gfx::BlendOne);
      break;
    case 4:
      if (column != Column::Draw) d.SetRenderState(RenderState::AlphaBlendEnable, 0);
      break;
    default:
      break;
  }
  if (column != Column::Draw && mode >= 0 && mode <= 2) d.SetRenderState(RenderState::AlphaTestEnable, 0);
  if (mode == 0 || mode == 1 || mode == 4) SetStage(d, gfx::OpModulate);
  if (mode == 2) SetStage(d, column == Column::Draw ? gfx::OpModulate : gfx::OpSubtract);
}

void SetFilter(gfx::Device& d, int filter) {
  // 1 selects point and 2 linear filtering; any other value selects none.
  std::uint32_t f = filter == 1 ? gfx::FilterPoint : filter == 2 ? gfx::FilterLinear : gfx::FilterNone;
  d.SetSamplerState(0, gfx::SamplerState::MinFilter, f);
  d.SetSamplerState(0, gfx::SamplerState::MagFilter, f);
}

}  // namespace

void CImage::SetDevice(gfx::Device* device) { g_device = device; }
gfx::Device* CImage::GetDevice() { return g_device; }

void CImage::Init() {
  surface_.reset();
  texture_.reset();
  // Each image makes its own default font before its pixels, so DrawTextDefault does not depend on
  // the font manager.
  defaultFont_ = std::make_unique<CFont>(CFontDesc(6, 12, "Arial"), "");
  os::DebugOutput(defaultFont_->GetFont() != nullptr ? "succeed:InitFont\n" : "failed:InitFont\n");
}

CImage::CImage(const std::string& path, const std::string& name) : kind_(kFile), path_(path), name_(name) {
  Init();
  CreateTexture();
  os::DebugOutputF("succeed:Create CImage(file(%s))\n", path_.c_str());
}

CImage::CImage(int width, int height, const std::string& name, bool floatFormat)
    : kind_(kPlane), planeWidth_(width), planeHeight_(height), floatFormat_(floatFormat), name_(name) {
  Init();
  CreatePlane();
  os::DebugOutputF("succeed:Create CImage(plane(%d,%d))\n", width, height);
}

CImage::CImage(const std::string& name) : kind_(kBackBuffer), name_(name) {
  Init();
  AcquireBackBuffer();
}

CImage::~CImage() {
  surface_.reset();
  texture_.reset();
  defaultFont_.reset();
  switch (kind_) {
    case kBackBuffer: os::DebugOutput("succeed:Destruct CImage(back buffer)\n"); break;
    case kPlane: os::DebugOutputF("succeed:Destruct CImage(plane(%d,%d))\n", planeWidth_, planeHeight_); break;
    default: os::DebugOutputF("succeed:Destruct CImage(file(%s))\n", path_.c_str()); break;
  }
}

// Runs after surface_ has been set. CleanUp does not call it, so GetWidth and GetHeight go on
// reporting the last size while the surface is gone.
void CImage::ReadSurface() {
  surfaceWidth_ = surface_ ? surface_->Width() : 0;
  surfaceHeight_ = surface_ ? surface_->Height() : 0;
  surfaceFormat_ = surface_ ? surface_->GetFormat() : gfx::Format::Unknown;
}

void CImage::CreateTexture() {
  texture_.reset();
  surface_.reset();
  std::optional<gfx::ImageData> data;
  if (path_.size() >= kMaxPathLength) os::DebugOutputF("failed:path too long(%s)\n", path_.c_str());
  else if (g_device != nullptr) {
    gfx::ImageLimits limits;
    // The default limit stays when the device reports no positive maximum.
    if (g_device->MaxTextureSize() > 0) limits.maxSide = g_device->MaxTextureSize();
    data = gfx::ReadPng(path_, limits);
  }
  // data is filled only in the branch where g_device is not null, so the pointer needs no second
  // check here.
  if (data) texture_ = g_device->CreateTexture(data->width, data->height, data->rgba.data());
  if (!texture_) {
    os::DebugOutputF("fail:CreateTexture(%s)\n", path_.c_str());
    return;
  }
  info_ = ImageInfo{data->width, data->height, gfx::Format::Rgba8};
  surface_ = texture_->GetSurface();
  ReadSurface();
  os::DebugOutputF("succeed:CreateTexture(%s)\n", path_.c_str());
}

void CImage::CreatePlane() {
  texture_.reset();
  surface_.reset();
  if (g_device != nullptr)
    texture_ = g_device->CreateTexture(planeWidth_, planeHeight_, floatFormat_ ? gfx::Format::Rgba16F : gfx::Format::Rgba8);
  if (!texture_) return;
  surface_ = texture_->GetSurface();
  ReadSurface();
  // Has to follow ReadSurface, because the plane's info is copied from the surface fields, not
  // from the requested size.
  info_ = ImageInfo{surfaceWidth_, surfaceHeight_, surfaceFormat_};
}

void CImage::AcquireBackBuffer() {
  // Only the surface is set. texture_ stays null for the back buffer, so DrawImage and Draw refuse
  // it as a source and Clear takes the render-target route.
  surface_ = g_device != nullptr ? g_device->GetBackBuffer() : nullptr;
  if (!surface_) {
    os::DebugOutput("fail:Create CImage(back buffer)\n");
    return;
  }
  ReadSurface();
  info_ = ImageInfo{surfaceWidth_, surfaceHeight_, surfaceFormat_};
  os::DebugOutput("succeed:Create CImage(back buffer)\n");
}

void CImage::CleanUp() {
  if (defaultFont_) defaultFont_->CleanUp();
  if (texture_) {
    texture_.reset();
    os::DebugOutput("CleanUp texture\n");
  }
  if (surface_) {
    surface_.reset();
    os::DebugOutput("CleanUp surface\n");
  }
}

// The kind chooses how the pixels return: a file is read again, while a plane gets a new texture
// into which its earlier drawing is not copied.
void CImage::Restore() {
  if (defaultFont_) defaultFont_->Restore();
  switch (kind_) {
    case kBackBuffer: AcquireBackBuffer(); break;
    case kPlane: CreatePlane(); break;
    default: CreateTexture(); break;
  }
}

// Reads the device without a null check, so callers test g_device first. The shared pointers keep
// the earlier target and depth surface alive until RestoreTarget.
CImage::SavedTarget CImage::Save() const {
  SavedTarget s;
  s.target = g_device->GetRenderTarget();
  if (!s.target) os::DebugOutput("failed get\n");
  s.viewport = g_device->GetViewport();
  s.depth = g_device->GetDepthStencilSurface();
  s.view = g_device->GetTransform(gfx::TransformKind::View);
  s.projection = g_device->GetTransform(gfx::TransformKind::Projection);
  s.world = g_device->GetTransform(gfx::TransformKind::World);
  return s;
}

// Puts back only what Save recorded. Blend, filter, texture and lighting settings made by a
// drawing operation stay changed afterwards.
void CImage::RestoreTarget(const SavedTarget& s) const {
  if (s.target) g_device->SetRenderTarget(s.target);
  g_device->SetViewport(s.viewport);
  g_device->SetDepthStencilSurface(s.depth);
  g_device->SetTransform(gfx::TransformKind::View, s.view);
  g_device->SetTransform(gfx::TransformKind::Projection, s.projection);
  g_device->SetTransform(gfx::TransformKind::World, s.world);
}

// Saves nothing itself; a caller that wants the earlier target back wraps it in Save and
// RestoreTarget, as the drawing methods do.
void CImage::SetAsTarget() {
  if (g_device == nullptr) return;
  if (!surface_ || !g_device->SetRenderTarget(surface_)) os::DebugOutput("failed set\n");
  const float w = static_cast<float>(info_.width), h = static_cast<float>(info_.height);
  g_device->SetViewport(gfx::Viewport{0, 0, info_.width, info_.height, 0.0f, 1.0f});
  // The eye stands h/2 * sqrt(3) before the plane z = 0, and the vertical view angle is 60
  // degrees. Half the visible height there is distance * tan(30) = h/2, so one unit is one pixel.
  // For h = 480 the eye is at z = -415.7 and sees 240 units up and down. Changing the distance or
  // the angle alone would scale everything drawn.
  g_device->SetTransform(gfx::TransformKind::View,
                         gfx::LookAtLH({0, 0, -(h / 2) * 1.7320508f}, {0, 0, 0}, {0, 1, 0}));
  // The height test avoids a division by zero for an image that has no size yet.
  g_device->SetTransform(gfx::TransformKind::Projection,
                         gfx::PerspectiveFovLH(1.0471976f, h > 0 ? w / h : 1.0f, 1.0f, 10000.0f));
  g_device->SetTransform(gfx::TransformKind::World, gfx::Matrix::Identity());
  g_device->SetDepthStencilSurface(nullptr);
}

gfx::Colour CImage::VertexAlpha(float alpha) const {
  // The fraction is cut off, so 0.5 gives 127. Only the low byte is kept, so values outside 0 to 1
  // wrap: 1.5 gives 382, which becomes 126.
  double a = std::trunc(static_cast<double>(alpha) * 255.0);
  // Infinite, NaN and huge values become 0 before the cast, whose result would be undefined for
  // them.
  long long v = std::isfinite(a) && std::fabs(a) < 1e15 ? static_cast<long long>(a) : 0;
  return gfx::MakeColour(static_cast<unsigned>(v & 0xFF), 255, 255, 255);
}

// GL puts pixel centres at half-integers, so a quad whose corners sit on the pixel camera's
// integer positions already covers whole pixels with texel centres on pixel centres; the
// corners need no half-pixel shift.
void CImage::DrawImage(float x0, float x1, float y0, float y1, CImage* source, int l, int r, int t, int b, int filter,
                       int blendMode, float alpha) {
  if (g_device == nullptr || !surface_ || source == nullptr || source->texture_ == nullptr) return;
  SavedTarget saved = Save();
  SetAsTarget();
  const float w = static_cast<float>(info_.width), h = static_cast<float>(info_.height);
  // Turns pixel positions (origin top left, y down) into camera units (origin in the centre, y
  // up). In a 640 x 480 image, pixel (0, 0) becomes (-320, 240) and (640, 480) becomes (320,
  // -240).
  const float X0 = x0 - w / 2, X1 = x1 - w / 2, Y0 = h / 2 - y0, Y1 = h / 2 - y1;
  const float ws = static_cast<float>(source->GetWidth()), hs = static_cast<float>(source->GetHeight());
  const gfx::Colour c = VertexAlpha(alpha);
  // Corners go in strip order: top left, top right, bottom left, bottom right. Source pixels are
  // divided by the source's surface size, so l = 16 in a 64-pixel-wide source gives 0.25.
  texturedQuad_[0] = {X0, Y0, 0, c, l / ws, t / hs};
  texturedQuad_[1] = {X1, Y0, 0, c, r / ws, t / hs};
  texturedQuad_[2] = {X0, Y1, 0, c, l / ws, b / hs};
  texturedQuad_[3] = {X1, Y1, 0, c, r / ws, b / hs};
  // Texel for pixel (same size, on whole pixels): every pixel centre falls on a texel centre,
  // where the linear filter reads that texel alone; the point filter reads it with one fetch
  // instead of four.
  const bool texelForPixel = filter == 2 && x1 - x0 == static_cast<float>(r - l) &&
                             y1 - y0 == static_cast<float>(b - t) && x0 == std::floor(x0) && y0 == std::floor(y0);
  SetFilter(*g_device, texelForPixel ? 1 : filter);
  ApplyBlendMode(*g_device, blendMode, Column::DrawImage);
  world_ = gfx::Matrix::Identity();
  g_device->SetTransform(gfx::TransformKind::World, world_);
  g_device->SetTexture(0, source->texture_.get());
  g_device->SetRenderState(RenderState::Lighting, 0);
  g_device->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, texturedQuad_, gfx::VertexFormat::PositionColourTex);
  RestoreTarget(saved);
}

void CImage::FillRect(float x0, float x1, float y0, float y1, gfx::Colour colour, int blendMode) {
  if (g_device == nullptr || !surface_) return;
  SavedTarget saved = Save();
  SetAsTarget();
  const float w = static_cast<float>(info_.width), h = static_cast<float>(info_.height);
  const float X0 = x0 - w / 2, X1 = x1 - w / 2, Y0 = h / 2 - y0, Y1 = h / 2 - y1;
  colouredQuad_[0] = {X0, Y0, 0, colour};
  colouredQuad_[1] = {X1, Y0, 0, colour};
  colouredQuad_[2] = {X0, Y1, 0, colour};
  colouredQuad_[3] = {X1, Y1, 0, colour};
  ApplyBlendMode(*g_device, blendMode, Column::FillRect);
  // Stage 0 may still hold the source of an earlier draw, so it is unbound before a plain colour
  // is drawn.
  g_device->SetTexture(0, nullptr);
  g_device->SetRenderState(RenderState::Lighting, 0);
  g_device->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, colouredQuad_, gfx::VertexFormat::PositionColour);
  RestoreTarget(saved);
}

void CImage::DrawText(CFont* font, float x, float y, const char* text, gfx::Colour colour, int align) {
  if (g_device == nullptr || !surface_ || font == nullptr || font->GetFont() == nullptr || text == nullptr) return;
  SavedTarget saved = Save();
  SetAsTarget();
  gfx::TextRect rect;
  rect.left = static_cast<int>(x);
  rect.top = static_cast<int>(y);
  // Measuring starts from a one-pixel box at the text position; the text's width and height are
  // then read back from the same rectangle.
  rect.right = rect.left + 1;
  rect.bottom = rect.top + 1;
  font->GetFont()->MeasureLine(text, rect);
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  // align is a set of bits: 1 ends the text at x, 2 centres it on x, 4 starts it at y, 8 ends it
  // at y, 16 centres it on y. The lower bit wins within each axis, and 0 means top left. For a 50
  // x 12 text, align 18 (2 + 16) shifts it by -25 and -6.
  int dx = 0, dy = 0;
  if (align & 1) dx = -w;
  else if (align & 2) dx = -(w / 2);
  if (align & 4) dy = 0;
  else if (align & 8) dy = -h;
  else if (align & 16) dy = -(h / 2);
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
  font->GetFont()->DrawLine(text, rect, colour);
  RestoreTarget(saved);
}

void CImage::DrawTextDefault(float x, float y, const char* text, gfx::Colour colour, int align) {
  // After CleanUp the default font holds no device font, so DrawText returns without drawing until
  // Restore.
  DrawText(defaultFont_.get(), x, y, text, colour, align);
}

void CImage::Clear(gfx::Colour colour) {
  if (g_device == nullptr || !surface_) return;
  // A plane is cleared as a texture: making it the render target would make the renderer
  // finish the current target's work first.
  if (texture_ != nullptr && g_device->ClearTexture(*texture_, colour)) return;
  // Reached by the back buffer, which has no texture, and by textures that ClearTexture did not
  // handle.
  SavedTarget saved = Save();
  SetAsTarget();
  g_device->Clear(gfx::ClearTarget, colour, 1.0f, 0);
  RestoreTarget(saved);
}

void CImage::Draw(float p0x, float p0y, float p0z, float p1x, float p1y, float p1z, float p2x, float p2y, float p2z,
                  float p3x, float p3y, float p3z, CImage* source, int l, int r, int t, int b, int filter, int blendMode,
                  float alpha) {
  // surface_ is not tested, because the quad goes to the device's current target and not into this
  // image.
  if (g_device == nullptr || source == nullptr || source->texture_ == nullptr) return;
  const float ws = static_cast<float>(source->GetWidth()), hs = static_cast<float>(source->GetHeight());
  const gfx::Colour c = VertexAlpha(alpha);
  texturedQuad_[0] = {p0x, p0y, p0z, c, l / ws, t / hs};
  texturedQuad_[1] = {p1x, p1y, p1z, c, r / ws, t / hs};
  // p3 comes before p2 because the corners arrive in circular order while a strip needs them in
  // zigzag order; passing them straight through would not cover the quad.
  texturedQuad_[2] = {p3x, p3y, p3z, c, l / ws, b / hs};
  texturedQuad_[3] = {p2x, p2y, p2z, c, r / ws, b / hs};
  SetFilter(*g_device, filter);
  ApplyBlendMode(*g_device, blendMode, Column::Draw);
  g_device->SetTexture(0, source->texture_.get());
  g_device->DrawFromMemory(gfx::PrimitiveType::TriangleStrip, 2, texturedQuad_, gfx::VertexFormat::PositionColourTex);
}

}  // namespace Vantor
