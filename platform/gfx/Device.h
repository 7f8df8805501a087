#pragma once
// The graphics device: an OpenGL 3.3 core context seen as the device the engine draws through.
// The back buffer is an off-screen framebuffer (colour RGBA8 and one 24/8 depth-stencil) that
// Present resolves and copies to the window. Depth runs from 0 to 1 and row 0 of every image
// is its top row (texture coordinate v = 0), for file images and render targets alike.
//
// State is kept here (and can be read back) and applied to GL at each clear and draw. Draws
// without an active effect pass use the layer's own fixed pipeline: world, view and projection
// transforms, texture stage 0 combining texture and vertex colour, alpha test. Pixel centres
// are GL's: a quad whose corners lie on pixel edges covers exactly those pixels.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Math.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/Types.h"

namespace gfx {

struct PresentParams {
  int width = 0, height = 0;   // back-buffer size in pixels
  int multiSample = 0;         // 0 or 1: none; 2..16: samples (clamped to what GL offers)
};

enum class DeviceState { Ok, Lost, NotReset };

// What the device did since the last reset of the counts (benchmarks): draws issued to GL, and
// changes of the framebuffer drawn into (by a clear or a draw).
struct DrawStatistics {
  std::uint64_t drawCalls = 0;
  std::uint64_t targetSwitches = 0;
};

// A linked program of an effect pass, as the device draws with it.
struct PassProgram {
  unsigned program = 0;   // 0: the pass has no program and its draws are skipped
  int alphaFuncLocation = -1;  // -1: the program has no alpha test
  int alphaRefLocation = -1;
  bool locationsKnown = false;
  std::string effectName;  // for the one log line of skipped draws
  bool skipLogged = false;
  int appliedAlphaFunc = -1;      // the alpha-test uniforms as last uploaded
  float appliedAlphaRef = -1.0f;
};

class Device {
public:
  // Builds the device on the OpenGL context that is current on this thread (3.3 core or
  // later; glClipControl required). Null, with a debug line, when that fails.
  static std::unique_ptr<Device> Create(const PresentParams& params);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // New back-buffer size / multisampling. The caller cleans up and restores the resource
  // managers around it. False when it failed (the device then reports NotReset).
  bool Reset(const PresentParams& params);
  // Resets that succeeded so far. Around each the managers release and restore their images,
  // and planes come back empty: what drew one once draws it again when this has changed.
  unsigned ResetCount() const;
  // Resolves and copies the back buffer to the default framebuffer (scaled to the drawable
  // size last given), then calls the swap callback (the window swaps its buffers there).
  void Present();
  void SetDrawableSize(int width, int height);
  void SetSwapCallback(std::function<void()> swap);
  DeviceState TestState();        // Ok normally
  // Tests: the next `lostPolls` TestState calls answer Lost, later ones NotReset until Reset.
  void SimulateLoss(int lostPolls);
  int MaxMultiSample() const;     // the most samples GL offers for the back buffer
  int MaxTextureSize() const;     // the largest texture side GL takes
  const PresentParams& Params() const;

  // --- Textures and surfaces
  // A texture of one level that can be drawn into (Rgba8 or Rgba16F); null when GL refuses.
  std::shared_ptr<Texture> CreateTexture(int width, int height, Format format);
  // An Rgba8 texture from rows of RGBA bytes, top row first.
  std::shared_ptr<Texture> CreateTexture(int width, int height, const std::uint8_t* rgba);
  // Replaces the whole content of an Rgba8 texture (same size).
  void UpdateTexture(Texture& texture, const std::uint8_t* rgba);
  // Sets every texel of the texture to `colour` without making it the render target (the
  // software rasteriser then need not finish the target's queued work). Leaves the render
  // target, viewport and bindings as they were.
  bool ClearTexture(Texture& texture, Colour colour);
  std::shared_ptr<Surface> GetBackBuffer() const;  // null while the back buffer is missing
  std::shared_ptr<Surface> GetDepthStencilSurface() const;
  void SetDepthStencilSurface(std::shared_ptr<Surface> depthStencil);
  std::shared_ptr<Surface> GetRenderTarget() const;
  // Also sets the viewport to the whole target. False (nothing changes) for a null surface
  // or one that is not a colour surface.
  bool SetRenderTarget(std::shared_ptr<Surface> target);

  // --- State
  const Viewport& GetViewport() const;
  void SetViewport(const Viewport& viewport);
  const Matrix& GetTransform(TransformKind kind) const;
  void SetTransform(TransformKind kind, const Matrix& matrix);
  std::uint32_t GetRenderState(RenderState state) const;
  void SetRenderState(RenderState state, std::uint32_t value);
  std::uint32_t GetStageState(int stage, StageState state) const;
  void SetStageState(int stage, StageState state, std::uint32_t value);
  std::uint32_t GetSamplerState(int unit, SamplerState state) const;
  void SetSamplerState(int unit, SamplerState state, std::uint32_t value);
  // Fixed-function lights are switches only: the fixed pipeline is unlit, effects light
  // themselves.
  bool GetLightEnable(int index) const;
  void SetLightEnable(int index, bool enable);
  Texture* GetTexture(int unit) const;
  void SetTexture(int unit, Texture* texture);  // null: none (reads as opaque white)

  // --- Drawing
  // Clears the current viewport of the render target (and depth-stencil), whatever the
  // write masks are. False when there is no render target (after a failed Reset).
  bool Clear(std::uint32_t flags, Colour colour, float z, std::uint32_t stencil);
  // Primitives from caller memory, streamed through one growing buffer.
  void DrawFromMemory(PrimitiveType type, int primitiveCount, const void* vertices, VertexFormat format);
  // Triangles of an indexed vertex array (32-bit indices) made by a mesh.
  void DrawIndexed(unsigned vertexArray, int indexCount, std::size_t indexByteOffset);
  // A texture drawn at pixel positions of the viewport, blended over the target with
  // source alpha, its colour multiplied by `colour`; every state is left as it was.
  void DrawPixelQuad(Texture& texture, float x0, float y0, float x1, float y1, Colour colour);

  // --- Effects
  // Builds a program from GLSL bodies; the layer adds the version line, the shared vertex
  // inputs (inPosition, inNormal, inTexCoord0, inColour), the fragment output outColour and
  // the alpha test. Returns 0 with the compiler's text in `log` on failure. `vertexLine` and
  // `fragmentLine` number the first line of each body in error messages.
  // Without `alphaTest` the program ignores the alpha-test states (for passes that turn it off).
  unsigned BuildProgram(const std::string& vertexBody, const std::string& fragmentBody,
                        std::string* log, int vertexLine = 1, int fragmentLine = 1, bool alphaTest = true);
  void DeleteProgram(unsigned program);
  // Makes the program current in GL (effects set their uniforms through it); the device keeps
  // track of the current program, so every glUseProgram of the layer goes through here.
  void UseProgram(unsigned program);
  // While set, draws use this pass's program instead of the fixed pipeline.
  void SetPassProgram(PassProgram* pass);
  PassProgram* GetPassProgram() const;
  // Expires when the device is destroyed (objects that outlive it check it before calling in).
  std::weak_ptr<Device*> Liveness() const;

  const DrawStatistics& Statistics() const;
  void ResetStatistics();

  // --- Read-back (tests and tools): rows top first.
  std::vector<std::uint8_t> ReadPixels(const Surface& surface);   // RGBA bytes
  std::vector<float> ReadPixelsFloat(const Surface& surface);     // RGBA floats

private:
  Device();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
