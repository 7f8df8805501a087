/*
 * Runs a fixed-function style drawing interface on OpenGL. The setters for states, transforms,
 * textures and targets store values without calling GL; a draw goes through PrepareDraw, which
 * binds the target, sends what differs from a shadow copy of GL's state, and picks the pass
 * program or a generated fixed one. Vertices from memory travel through a stream buffer. Code that
 * changes GL past the shadow has to call ForgetGlState or record what it did, or later draws skip
 * calls they need. Create ends with Reset, which sets up the back buffer and default states;
 * Present copies that buffer to the window.
 */
#include "platform/gfx/Device.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/gfx/Gl.h"
#include "platform/gfx/Mesh.h"
#include "platform/gfx/Programs.h"
#include "platform/os/DebugOutput.h"

namespace gfx {
namespace {

constexpr int kStages = 2;
constexpr int kStateCount = static_cast<int>(RenderState::Count);
constexpr int kStageStateCount = static_cast<int>(StageState::Count);
constexpr int kSamplerStateCount = static_cast<int>(SamplerState::Count);

// GL's name for a winding that is clockwise on the screen. glClipControl(GL_UPPER_LEFT) flips
// y on the way to window coordinates and GL takes that flip into its facing rule, so GL's
// clockwise is still the screen's clockwise (checked by the device tests).
constexpr GLenum kGlWindingOfScreenClockwise = GL_CW;

// Turns a stored comparison code into GL's. CompareAlways is not listed: it shares the default
// with unknown values, so GL is not given an enum it would reject.
GLenum GlCompare(std::uint32_t c) {
  switch (c) {
    case CompareNever: return GL_NEVER;
    case CompareLess: return GL_LESS;
    case CompareEqual: return GL_EQUAL;
    case CompareLessEqual: return GL_LEQUAL;
    case CompareGreater: return GL_GREATER;
    case CompareNotEqual: return GL_NOTEQUAL;
    case CompareGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLenum GlBlend(std::uint32_t b) {
  switch (b) {
    case BlendZero: return GL_ZERO;
    case BlendOne: return GL_ONE;
    case BlendSrcColour: return GL_SRC_COLOR;
    case BlendInvSrcColour: return GL_ONE_MINUS_SRC_COLOR;
    case BlendSrcAlpha: return GL_SRC_ALPHA;
    case BlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendDestAlpha: return GL_DST_ALPHA;
    case BlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendDestColour: return GL_DST_COLOR;
    case BlendInvDestColour: return GL_ONE_MINUS_DST_COLOR;
    default: return GL_ONE;
  }
}

// GL_FUNC_SUBTRACT takes the scaled destination from the scaled source, and the reverse form works
// the other way round; GL_MIN and GL_MAX ignore the blend factors.
GLenum GlBlendOp(std::uint32_t op) {
  switch (op) {
    case BlendOpSubtract: return GL_FUNC_SUBTRACT;
    case BlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOpMin: return GL_MIN;
    case BlendOpMax: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The Sat forms stop at the ends of the range and the plain ones wrap: with 8 stencil bits, 255
// stays 255 under StencilIncrSat and becomes 0 under StencilIncr.
GLenum GlStencilOp(std::uint32_t op) {
  switch (op) {
    case StencilZero: return GL_ZERO;
    case StencilReplace: return GL_REPLACE;
    case StencilIncrSat: return GL_INCR;
    case StencilDecrSat: return GL_DECR;
    case StencilInvert: return GL_INVERT;
    case StencilIncr: return GL_INCR_WRAP;
    case StencilDecr: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum GlAddress(std::uint32_t a) {
  switch (a) {
    case AddressMirror: return GL_MIRRORED_REPEAT;
    case AddressClamp: return GL_CLAMP_TO_EDGE;
    default: return GL_REPEAT;
  }
}

// Vertices needed for a number of triangles: 4 triangles take 12 in a list but 6 in a strip or
// fan, where each triangle after the first adds one vertex. DrawFromMemory turns away counts below
// 1 before it asks.
int VertexCount(PrimitiveType type, int primitives) {
  switch (type) {
    case PrimitiveType::TriangleList: return primitives * 3;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan: return primitives + 2;
  }
  return 0;
}

GLenum GlPrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::TriangleList: return GL_TRIANGLES;
    case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_TRIANGLES;
}

// The settings a caller can store, indexed by the enum values. They sit in one struct so that
// DrawPixelQuad can save and restore them with a plain copy and Reset can replace them at once.
struct States {
  std::array<std::uint32_t, kStateCount> render{};
  std::uint32_t stage[kStages][kStageStateCount] = {};
  std::uint32_t sampler[kTextureUnits][kSamplerStateCount] = {};
};

// The states that Reset puts in place. The struct starts zeroed, so a state missing from this list
// begins at 0.
States DefaultStates() {
  States s;
  auto set = [&](RenderState r, std::uint32_t v) { s.render[static_cast<int>(r)] = v; };
  set(RenderState::ZEnable, 1);
  set(RenderState::ZWriteEnable, 1);
  set(RenderState::ZFunc, CompareLessEqual);
  set(RenderState::AlphaBlendEnable, 0);
  set(RenderState::BlendOp, BlendOpAdd);
  set(RenderState::SrcBlend, BlendOne);
  set(RenderState::DestBlend, BlendZero);
  set(RenderState::AlphaTestEnable, 0);
  set(RenderState::AlphaFunc, CompareAlways);
  set(RenderState::AlphaRef, 0);
  set(RenderState::StencilEnable, 0);
  set(RenderState::StencilFunc, CompareAlways);
  set(RenderState::StencilRef, 0);
  set(RenderState::StencilMask, 0xFFFFFFFFu);
  set(RenderState::StencilWriteMask, 0xFFFFFFFFu);
  set(RenderState::StencilFail, StencilKeep);
  set(RenderState::StencilZFail, StencilKeep);
  set(RenderState::StencilPass, StencilKeep);
  set(RenderState::ColourWriteEnable, ColourWriteAll);
  set(RenderState::CullMode, CullCounterClockwise);
  set(RenderState::Lighting, 1);
  set(RenderState::FogEnable, 0);
  set(RenderState::FogVertexMode, 0);
  for (int st = 0; st < kStages; ++st) {
    auto* v = s.stage[st];
    v[static_cast<int>(StageState::ColourOp)] = st == 0 ? OpModulate : OpDisable;
    v[static_cast<int>(StageState::ColourArg1)] = ArgTexture;
    v[static_cast<int>(StageState::ColourArg2)] = ArgCurrent;
    v[static_cast<int>(StageState::AlphaOp)] = st == 0 ? OpSelectArg1 : OpDisable;
    v[static_cast<int>(StageState::AlphaArg1)] = ArgTexture;
    v[static_cast<int>(StageState::AlphaArg2)] = ArgCurrent;
  }
  for (auto& u : s.sampler) {
    u[static_cast<int>(SamplerState::MinFilter)] = FilterPoint;
    u[static_cast<int>(SamplerState::MagFilter)] = FilterPoint;
    u[static_cast<int>(SamplerState::AddressU)] = AddressWrap;
    u[static_cast<int>(SamplerState::AddressV)] = AddressWrap;
  }
  return s;
}

}  // namespace

// Holds the caller's requests (target, viewport, transforms, states, textures, pass), a record of
// what GL has (gl, boundTexture, appliedSampler) and the GL objects the device owns. A draw
// compares the first with the second, calls GL for the differences and updates the record.
struct Device::Impl {
  // The strong end of the weak pointers that Liveness hands out. It is released with Impl, after
  // the body of the device's destructor has run.
  std::shared_ptr<Device*> liveness;
  PresentParams params;
  int maxSamples = 0;
  int maxTextureSize = 0;
  bool clearTexture = false;  // glClearTexImage (OpenGL 4.4 or GL_ARB_clear_texture)
  unsigned resets = 0;
  int drawableWidth = 0, drawableHeight = 0;
  std::function<void()> swap;
  // TestState answers Lost this many more times before it looks at needsReset.
  int lostPolls = 0;
  bool needsReset = false;

  std::shared_ptr<Surface> backBuffer;
  std::shared_ptr<Surface> backDepth;
  // A single-sample copy of the back buffer's colour, made when that buffer is multisampled: GL
  // cannot read pixels straight from a multisampled framebuffer.
  unsigned resolveFramebuffer = 0, resolveColour = 0;
  int resolveWidth = 0, resolveHeight = 0;

  // What draws and clears go to. Reset points these at the back buffer and its depth-stencil; a
  // failed Reset leaves them empty, and without a target draws and clears do nothing.
  std::shared_ptr<Surface> target;
  std::shared_ptr<Surface> depth;
  const Surface* boundTarget = nullptr;  // for the statistics only
  DrawStatistics statistics;
  Viewport viewport;
  Matrix transforms[3];
  States states;
  std::shared_ptr<Texture> textures[kTextureUnits];
  bool lights[8] = {};
  unsigned samplers[kTextureUnits] = {};
  unsigned whiteTexture = 0;
  // What GL has bound on each unit and set on each sampler object (~0u: unknown), so draws
  // only call GL for what changed.
  unsigned boundTexture[kTextureUnits];
  std::uint32_t appliedSampler[kTextureUnits][kSamplerStateCount];
  unsigned seenDeletions = 0;
  // GL may give the name of a deleted texture to a new one, so a remembered number could match
  // while the unit no longer holds that texture. After a change of TextureDeletionCount the units
  // and the framebuffer therefore count as unknown.
  void ForgetTextureBindings() {
    for (auto& b : boundTexture) b = ~0u;
    gl.framebuffer = ~0u;
    seenDeletions = TextureDeletionCount();
  }

  // The fixed pipeline: one program for each stage setting drawn with (programs::FixedKey),
  // built when first drawn with, each with its uniforms as last uploaded.
  struct FixedProgram {
    unsigned program = 0;
    int wvp = -1, alphaRef = -1;
    // Uniform values belong to a program object, so the record of what was uploaded sits with the
    // program and stays right when draws switch to another program and back.
    bool wvpKnown = false;
    Matrix wvpValue;
    float alphaRefValue = -1.0f;
  };
  // unordered_map keeps its elements in place when it grows, so lastFixed stays valid while
  // programs are added; entries are not removed during the device's life.
  std::unordered_map<std::uint32_t, FixedProgram> fixedPrograms;
  FixedProgram* lastFixed = nullptr;
  // Consecutive draws with the same key skip the map lookup.
  std::uint32_t lastFixedKey = ~0u;
  FixedProgram* FixedProgramFor(std::uint32_t key);
  PassProgram* pass = nullptr;

  // Draws from memory: a ring of buffer space, written through a persistent mapping where GL
  // offers one (fenced by quarters, so a quarter is reused only after the GPU has read it), or
  // else streamed with glBufferSubData into a store orphaned when it is full.
  unsigned streamBuffer = 0;
  std::size_t streamCapacity = 0, streamOffset = 0;
  std::uint8_t* streamMapped = nullptr;
  // One for each quarter of the ring; for a null one StreamReserve enters the quarter without
  // waiting.
  GLsync streamFences[4] = {};
  unsigned vaoColour = 0, vaoColourTex = 0;
  VertexFormat lastFormat = VertexFormat::PositionColour;
  bool genericsStale = true;  // the generic normal and texture coordinate need setting

  // What GL holds now, so that draws call GL only for what changed. `valid` false: unknown.
  struct Shadow {
    // While this is false ApplyStates sends the viewport and all its state groups. Framebuffer,
    // program and vertex array carry their own mark for unknown, ~0u.
    bool valid = false;
    Viewport viewport;
    std::array<std::uint32_t, kStateCount> render{};
    unsigned framebuffer = ~0u;
    unsigned program = ~0u;
    unsigned vertexArray = ~0u;
  } gl;
  unsigned seenMeshChanges = 0;
  // For code that has called GL directly for framebuffers, scissor or write masks. The program is
  // left out because the code that calls this does not switch programs.
  void ForgetGlState() {
    gl.valid = false;
    gl.framebuffer = ~0u;
    gl.vertexArray = ~0u;
  }
  void BindFramebuffer(unsigned fb) {
    if (gl.framebuffer == fb) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    gl.framebuffer = fb;
  }
  void BindVertexArray(unsigned vao) {
    if (gl.vertexArray == vao) return;
    glBindVertexArray(vao);
    gl.vertexArray = vao;
  }
  void UseProgram(unsigned program) {
    if (gl.program == program) return;
    glUseProgram(program);
    gl.program = program;
  }

  std::uint32_t Rs(RenderState r) const { return states.render[static_cast<int>(r)]; }
  std::uint32_t Applied(RenderState r) const { return gl.render[static_cast<int>(r)]; }
  // True if one of the listed states differs from what was last recorded as applied. A list has to
  // name the flag that turns a feature on together with the values sent along with it; ApplyStates
  // depends on that.
  bool Changed(std::initializer_list<RenderState> list) const {
    if (!gl.valid) return true;
    for (RenderState r : list)
      if (Rs(r) != Applied(r)) return true;
    return false;
  }
  bool persistentStream = false;
  void CreateStream(std::size_t capacity);
  // Where the next `bytes` of vertices go in the stream (the stream buffer is bound when it
  // is not mapped).
  std::size_t StreamReserve(std::size_t bytes, std::size_t stride);

  bool AllocateBackBuffer(const PresentParams& p);
  void FreeBackBuffer();
  void BindTarget();
  void ApplyStates();
  void ApplyTextures();
  bool PrepareDraw();
  unsigned ReadFramebuffer(const Surface& s);
};

// Builds the colour and depth-stencil buffers and, if they are multisampled, the resolve target.
// The old buffers are let go first, so a failure leaves the device without a back buffer, while
// params keeps its former values.
bool Device::Impl::AllocateBackBuffer(const PresentParams& p) {
  FreeBackBuffer();
  ForgetGlState();
  if (p.width <= 0 || p.height <= 0) return false;
  // 0 stands for no multisampling, and one sample is treated the same. A request for 8 where GL
  // allows 4 becomes 4, and params then records the 4.
  int samples = p.multiSample <= 1 ? 0 : std::min(p.multiSample, maxSamples);
  if (samples == 1) samples = 0;
  // Older errors are drained so that the check below reports this allocation alone.
  while (glGetError() != GL_NO_ERROR) {}
  auto colour = std::shared_ptr<Surface>(new Surface());
  colour->kind_ = Surface::Kind::BackBuffer;
  colour->width_ = p.width;
  colour->height_ = p.height;
  colour->samples_ = samples;
  colour->format_ = Format::Rgba8;
  glGenRenderbuffers(1, &colour->renderbuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour->renderbuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, p.width, p.height);
  glGenFramebuffers(1, &colour->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, colour->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour->renderbuffer_);

  auto ds = std::shared_ptr<Surface>(new Surface());
  ds->kind_ = Surface::Kind::DepthStencil;
  ds->width_ = p.width;
  ds->height_ = p.height;
  ds->samples_ = samples;
  ds->format_ = Format::Depth24Stencil8;
  static unsigned serials = 0;
  // GL can reuse a renderbuffer name after deletion, so BindTarget compares depth buffers by a
  // serial that counts up. It starts at 1 because 0 means that no depth is attached.
  ds->serial_ = ++serials;
  glGenRenderbuffers(1, &ds->renderbuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, ds->renderbuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, p.width, p.height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  // The framebuffer holds just the colour buffer here; BindTarget attaches the depth-stencil
  // later. A failed depth allocation shows up through glGetError instead.
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete || glGetError() != GL_NO_ERROR) {
    os::DebugOutput("failed:create back buffer\n");
    return false;
  }
  backBuffer = colour;
  backDepth = ds;
  if (samples > 0) {
    glGenRenderbuffers(1, &resolveColour);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, p.width, p.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  params = p;
  params.multiSample = samples;
  return true;
}

void Device::Impl::FreeBackBuffer() {
  backBuffer.reset();
  backDepth.reset();
  if (resolveFramebuffer != 0) glDeleteFramebuffers(1, &resolveFramebuffer);
  if (resolveColour != 0) glDeleteRenderbuffers(1, &resolveColour);
  // The zeros keep a second call from deleting the names again, and tell ReadFramebuffer that
  // there is no resolve target.
  resolveFramebuffer = resolveColour = 0;
}

// Makes the current target GL's framebuffer and attaches the depth-stencil if it fits. A texture's
// framebuffer is made when first needed and stays with its surface. The attachment is remembered
// by serial, so an unchanged pair costs no GL call and a depth buffer replaced by Reset is
// noticed.
void Device::Impl::BindTarget() {
  Surface* t = target.get();
  if (t != boundTarget) {
    ++statistics.targetSwitches;
    boundTarget = t;
  }
  if (t == nullptr) {
    BindFramebuffer(0);
    return;
  }
  if (t->framebuffer_ == 0) {
    glGenFramebuffers(1, &t->framebuffer_);
    BindFramebuffer(t->framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture_->GlName(), 0);
  } else {
    BindFramebuffer(t->framebuffer_);
  }
  // The depth-stencil is shared by every target no larger than itself with the same samples.
  const Surface* d = depth.get();
  // GL does not accept attachments with different sample counts, and a smaller depth buffer would
  // cut the drawable area. A 256 by 256 target can use a 1280 by 720 depth buffer of equal
  // samples; a 2048 by 2048 target draws without depth.
  if (d != nullptr && (d->samples_ != t->samples_ || d->width_ < t->width_ || d->height_ < t->height_)) d = nullptr;
  unsigned serial = d != nullptr ? d->serial_ : 0;
  if (t->attachedDepthSerial_ != serial) {
    // This call edits whichever framebuffer is bound, so it has to follow BindFramebuffer.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              d != nullptr ? d->renderbuffer_ : 0);
    t->attachedDepthSerial_ = serial;
  }
}

// Sends the viewport and those groups of render states that differ from the shadow, then records
// the stored states as applied.
void Device::Impl::ApplyStates() {
  using R = RenderState;
  const Viewport& v = viewport;
  const Viewport& a = gl.viewport;
  if (!gl.valid || v.x != a.x || v.y != a.y || v.width != a.width || v.height != a.height) {
    glViewport(v.x, v.y, v.width, v.height);
    // glClear obeys the scissor and not the viewport, so the two rectangles are kept equal, here
    // and in Clear.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.width, v.height);
  }
  if (!gl.valid || v.minZ != a.minZ || v.maxZ != a.maxZ) glDepthRange(v.minZ, v.maxZ);
  gl.viewport = v;

  if (Changed({R::ZEnable, R::ZFunc})) {
    if (Rs(R::ZEnable)) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GlCompare(Rs(R::ZFunc)));
    } else {
      // With the test off GL writes no depth either, whatever the depth mask says.
      glDisable(GL_DEPTH_TEST);
    }
  }
  if (Changed({R::ZWriteEnable})) glDepthMask(Rs(R::ZWriteEnable) ? GL_TRUE : GL_FALSE);

  // With blending off, new factors enter the shadow without being sent. That works because the
  // enable flag belongs to this group: turning blending on differs from the shadow and sends the
  // operator and both factors together. The depth and stencil groups follow the same pattern.
  if (Changed({R::AlphaBlendEnable, R::BlendOp, R::SrcBlend, R::DestBlend})) {
    if (Rs(R::AlphaBlendEnable)) {
      glEnable(GL_BLEND);
      glBlendEquation(GlBlendOp(Rs(R::BlendOp)));
      glBlendFunc(GlBlend(Rs(R::SrcBlend)), GlBlend(Rs(R::DestBlend)));
    } else {
      glDisable(GL_BLEND);
    }
  }

  if (Changed({R::StencilEnable, R::StencilFunc, R::StencilRef, R::StencilMask, R::StencilFail, R::StencilZFail,
               R::StencilPass})) {
    if (Rs(R::StencilEnable)) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(GlCompare(Rs(R::StencilFunc)), static_cast<GLint>(Rs(R::StencilRef)), Rs(R::StencilMask));
      glStencilOp(GlStencilOp(Rs(R::StencilFail)), GlStencilOp(Rs(R::StencilZFail)),
                  GlStencilOp(Rs(R::StencilPass)));
    } else {
      glDisable(GL_STENCIL_TEST);
    }
  }
  // The write mask is a group of its own because Clear overwrites it and then marks just this
  // state for sending again.
  if (Changed({R::StencilWriteMask})) glStencilMask(Rs(R::StencilWriteMask));

  if (Changed({R::ColourWriteEnable})) {
    std::uint32_t cw = Rs(R::ColourWriteEnable);
    glColorMask((cw & ColourWriteRed) != 0, (cw & ColourWriteGreen) != 0, (cw & ColourWriteBlue) != 0,
                (cw & ColourWriteAlpha) != 0);
  }

  if (Changed({R::CullMode})) {
    std::uint32_t cull = Rs(R::CullMode);
    if (cull == CullClockwise || cull == CullCounterClockwise) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // The kept (front) winding is the one not culled.
      GLenum screenCw = kGlWindingOfScreenClockwise;
      GLenum screenCcw = screenCw == GL_CCW ? GL_CW : GL_CCW;
      // CullCounterClockwise, the default, keeps triangles that are clockwise on the screen: GL_CW
      // becomes the front and glCullFace(GL_BACK) drops the others. CullClockwise makes GL_CCW the
      // front instead.
      glFrontFace(cull == CullClockwise ? screenCcw : screenCw);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }
  // Recorded after the last comparison; copied any earlier, Changed would find no difference for
  // the groups still to come.
  gl.render = states.render;
  gl.valid = true;
}

// Binds a texture and its sampler settings on each unit. A unit without a texture gets the 1 by 1
// white one, so a program that multiplies by the texture leaves the other colour as it is. Sampler
// objects override the filter and wrap parameters of the texture itself, so the settings belong to
// the unit.
void Device::Impl::ApplyTextures() {
  if (seenDeletions != TextureDeletionCount()) ForgetTextureBindings();
  for (int i = 0; i < kTextureUnits; ++i) {
    unsigned name = textures[i] ? textures[i]->GlName() : whiteTexture;
    if (boundTexture[i] != name) {
      glActiveTexture(GL_TEXTURE0 + i);
      glBindTexture(GL_TEXTURE_2D, name);
      boundTexture[i] = name;
    }
    const auto* s = states.sampler[i];
    auto* applied = appliedSampler[i];
    for (int k = 0; k < kSamplerStateCount; ++k) {
      // Create fills appliedSampler with ~0u, so the first draw finds a difference and sends the
      // settings.
      if (applied[k] == s[k]) continue;
      applied[k] = s[k];
      switch (static_cast<SamplerState>(k)) {
        case SamplerState::MinFilter:
          glSamplerParameteri(samplers[i], GL_TEXTURE_MIN_FILTER, s[k] == FilterLinear ? GL_LINEAR : GL_NEAREST);
          break;
        case SamplerState::MagFilter:
          glSamplerParameteri(samplers[i], GL_TEXTURE_MAG_FILTER, s[k] == FilterLinear ? GL_LINEAR : GL_NEAREST);
          break;
        case SamplerState::AddressU: glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_S, GlAddress(s[k])); break;
        case SamplerState::AddressV: glSamplerParameteri(samplers[i], GL_TEXTURE_WRAP_T, GlAddress(s[k])); break;
        default: break;
      }
    }
  }
  glActiveTexture(GL_TEXTURE0);
}

// Brings GL to the state a draw needs. False means the draw must be skipped: the pass has no
// program, there is no target, or the fixed program could not be built. Binding the vertex array
// is left to the caller, since a memory draw can do that only after StreamReserve.
bool Device::Impl::PrepareDraw() {
  if (pass != nullptr && pass->program == 0) {
    // The flag sits in the pass, so a draw that is skipped again and again writes one log line.
    if (!pass->skipLogged) {
      os::DebugOutputF("failed:draw skipped, effect without program(%s)\n", pass->effectName.c_str());
      pass->skipLogged = true;
    }
    return false;
  }
  if (target == nullptr) return false;
  if (seenMeshChanges != MeshBindingChanges()) {
    seenMeshChanges = MeshBindingChanges();
    // A moved counter means that the vertex array in GL may no longer be the recorded one, so the
    // next draw binds its own again.
    gl.vertexArray = ~0u;
  }
  // Checked before BindTarget because it also forgets the framebuffer, which BindTarget then binds
  // again.
  if (seenDeletions != TextureDeletionCount()) ForgetTextureBindings();
  BindTarget();
  ApplyStates();
  ApplyTextures();
  int alphaFunc = Rs(RenderState::AlphaTestEnable) ? static_cast<int>(Rs(RenderState::AlphaFunc)) : 0;
  // A test that passes everything equals no test, so both use 0 and share one program.
  if (alphaFunc == CompareAlways) alphaFunc = 0;
  // The low 8 bits count: 0x180 gives 128.
  float alphaRef = static_cast<float>(Rs(RenderState::AlphaRef) & 0xFF);
  if (pass != nullptr) {
    // glUniform writes to the program in use, so the switch has to come before the uploads.
    UseProgram(pass->program);
    if (pass->alphaFuncLocation >= 0 && pass->appliedAlphaFunc != alphaFunc) {
      glUniform1i(pass->alphaFuncLocation, alphaFunc);
      pass->appliedAlphaFunc = alphaFunc;
    }
    if (pass->alphaRefLocation >= 0 && pass->appliedAlphaRef != alphaRef) {
      glUniform1f(pass->alphaRefLocation, alphaRef);
      pass->appliedAlphaRef = alphaRef;
    }
    return true;
  }
  const auto* st = states.stage[0];
  // The first six settings of stage 0 and the alpha comparison select the program. The alpha
  // reference stays out of the key and goes in as a uniform, so changing it does not build another
  // program.
  const std::uint32_t key = programs::FixedKey({st[0], st[1], st[2], st[3], st[4], st[5],
                                                static_cast<std::uint32_t>(alphaFunc)});
  FixedProgram* fixed = key == lastFixedKey ? lastFixed : FixedProgramFor(key);
  if (fixed == nullptr) return false;
  lastFixed = fixed;
  lastFixedKey = key;
  UseProgram(fixed->program);
  // Slot 0 is the leftmost factor and slot 2, where DrawPixelQuad puts its projection, the
  // rightmost. The product is compared by value, so draws with unchanged transforms skip the
  // upload.
  Matrix wvp = transforms[0] * transforms[1] * transforms[2];
  if (!fixed->wvpKnown || !(wvp == fixed->wvpValue)) {
    glUniformMatrix4fv(fixed->wvp, 1, GL_FALSE, wvp.Data());
    fixed->wvpValue = wvp;
    fixed->wvpKnown = true;
  }
  if (fixed->alphaRef >= 0 && fixed->alphaRefValue != alphaRef) {
    glUniform1f(fixed->alphaRef, alphaRef);
    fixed->alphaRefValue = alphaRef;
  }
  return true;
}

// The program for `key`, built on first use; null (logged once) when GL cannot build it.
Device::Impl::FixedProgram* Device::Impl::FixedProgramFor(std::uint32_t key) {
  // The entry is added before the build, and a failed build leaves it with program 0. The next
  // call finds that entry, so neither the build nor the log line is repeated.
  auto [it, added] = fixedPrograms.try_emplace(key);
  FixedProgram& p = it->second;
  if (added) {
    std::string log;
    p.program = programs::Build(programs::kFixedVertex, programs::FixedFragment(key), &log, 1, 1, false);
    if (p.program == 0) {
      os::DebugOutputF("failed:fixed pipeline program %u (%s)\n", key, log.c_str());
    } else {
      p.wvp = glGetUniformLocation(p.program, "uWorldViewProj");
      p.alphaRef = glGetUniformLocation(p.program, programs::kAlphaRefUniform);
    }
  }
  return p.program != 0 ? &p : nullptr;
}

// Replaces the stream buffer with an empty one of the given capacity and points both vertex arrays
// at it. It leaves the new buffer bound to GL_ARRAY_BUFFER and vertex array 0 bound, so a caller
// binds its own vertex array afterwards.
void Device::Impl::CreateStream(std::size_t capacity) {
  for (auto& f : streamFences) {
    if (f != nullptr) glDeleteSync(f);
    f = nullptr;
  }
  if (streamBuffer != 0) {
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    if (streamMapped != nullptr) glUnmapBuffer(GL_ARRAY_BUFFER);
    glDeleteBuffers(1, &streamBuffer);
  }
  streamMapped = nullptr;
  streamCapacity = capacity;
  streamOffset = 0;
  glGenBuffers(1, &streamBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
  if (persistentStream) {
    // A coherent mapping makes written bytes visible to draws issued afterwards without a flush,
    // which lets DrawFromMemory use a plain memcpy.
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    glBufferStorage(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, flags);
    streamMapped = static_cast<std::uint8_t*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(capacity), flags));
    // glBufferStorage makes a store that glBufferData may not replace, so the fallback needs a new
    // buffer object. persistentStream stays false from then on, and later calls go straight to
    // glBufferData.
    if (streamMapped == nullptr) {
      persistentStream = false;
      glDeleteBuffers(1, &streamBuffer);
      glGenBuffers(1, &streamBuffer);
      glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    }
  }
  if (streamMapped == nullptr)
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  // Both vertex layouts read the stream from offset 0; a draw picks its first vertex.
  const struct {
    unsigned* vao;
    GLsizei stride;
    bool tex;
  } layouts[] = {{&vaoColour, 16, false}, {&vaoColourTex, 24, true}};
  for (const auto& l : layouts) {
    if (*l.vao == 0) glGenVertexArrays(1, l.vao);
    // A vertex array remembers the buffer that was bound when glVertexAttribPointer ran, so both
    // have to be set up again whenever the stream buffer is replaced.
    glBindVertexArray(*l.vao);
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, l.stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kAttribColour);
    // Position takes 12 bytes and colour 4, which gives the stride of 16; the textured layout adds
    // two floats at byte 16 and comes to 24. GL_BGRA reads the colour bytes as blue, green, red,
    // alpha, and GL_TRUE scales 0..255 to 0..1.
    glVertexAttribPointer(kAttribColour, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, l.stride, reinterpret_cast<void*>(12));
    if (l.tex) {
      glEnableVertexAttribArray(kAttribTexCoord0);
      glVertexAttribPointer(kAttribTexCoord0, 2, GL_FLOAT, GL_FALSE, l.stride, reinterpret_cast<void*>(16));
    }
  }
  glBindVertexArray(0);
  gl.vertexArray = 0;
}

// Returns the byte offset for the vertices and moves streamOffset past them. The offset is a
// multiple of stride because glDrawArrays is given offset / stride as its first vertex: with
// streamOffset 40 and stride 24 the data goes to 48, which is vertex 2.
std::size_t Device::Impl::StreamReserve(std::size_t bytes, std::size_t stride) {
  std::size_t offset = (streamOffset + stride - 1) / stride * stride;
  if (streamMapped == nullptr) {
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer);
    if (offset + bytes > streamCapacity) {
      // Start a fresh store (the driver keeps the old one for draws still in flight).
      if (bytes > streamCapacity) streamCapacity = std::max(streamCapacity * 2, bytes);
      // The same size again unless the request is larger than the whole store: 5 MiB asked of a 4
      // MiB store makes it 8 MiB.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
      offset = 0;
    }
    streamOffset = offset + bytes;
    return offset;
  }
  const std::size_t quarter = streamCapacity / 4;
  if (bytes > quarter) {
    // Rare: more than a quarter at once. Wait for the GPU, then use the ring from its start.
    glFinish();
    // Four times the request lets a draw of the same size fit into one quarter next time: 5 MiB
    // asked of a 4 MiB ring gives 20 MiB, with quarters of 5.
    if (bytes > streamCapacity) CreateStream(std::max(streamCapacity * 2, bytes * 4));
    for (auto& f : streamFences) {
      if (f != nullptr) glDeleteSync(f);
      f = nullptr;
    }
    streamOffset = bytes;
    return 0;
  }
  // A request that does not fit before the end starts over at 0 and, being at most a quarter long,
  // stays inside quarter 0.
  if (offset + bytes > streamCapacity) offset = 0;
  // Leaving a quarter fences it; entering one waits until the GPU has read what it held.
  std::size_t q = streamOffset == 0 ? 3 : (streamOffset - 1) / quarter;
  // q is the quarter of the last byte handed out, last that of the new request's final byte. In a
  // 4 MiB ring with streamOffset at 1048560, 64 bytes end at byte 1048623: q is 0 and last is 1,
  // so the loop takes one step. With streamOffset 0, q is 3, so quarter 0 is entered just as after
  // a wrap.
  const std::size_t last = (offset + bytes - 1) / quarter;
  while (q != last) {
    if (streamFences[q] == nullptr) streamFences[q] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    q = (q + 1) % 4;
    if (streamFences[q] != nullptr) {
      // The timeout is one second in nanoseconds, and the wait repeats for as long as it runs out.
      // The flush bit makes sure the fence reaches the GPU; unflushed, it might not be signalled.
      while (glClientWaitSync(streamFences[q], GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED) {}
      glDeleteSync(streamFences[q]);
      streamFences[q] = nullptr;
    }
  }
  streamOffset = offset + bytes;
  return offset;
}

// Binds a framebuffer to read the surface's colour from (resolving a multisampled back buffer).
unsigned Device::Impl::ReadFramebuffer(const Surface& s) {
  unsigned fb = s.framebuffer_;
  // A texture that has not been drawn to has no framebuffer yet. The one made here stays with the
  // surface, and BindTarget uses it later.
  if (s.kind_ == Surface::Kind::Texture && fb == 0) {
    glGenFramebuffers(1, &const_cast<Surface&>(s).framebuffer_);
    fb = s.framebuffer_;
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.texture_->GlName(), 0);
  }
  // The scissor clips blits too, and would cut both the resolve below and the copy in Present.
  glDisable(GL_SCISSOR_TEST);
  if (s.samples_ > 0 && resolveFramebuffer != 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    // A resolving blit needs source and destination of the same size, so any scaling is left to
    // Present.
    glBlitFramebuffer(0, 0, s.width_, s.height_, 0, 0, s.width_, s.height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    fb = resolveFramebuffer;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
  // The binds and the scissor change above went past the shadow, so the next draw has to set up GL
  // afresh.
  ForgetGlState();
  return fb;
}

Device::Device() : impl_(std::make_unique<Impl>()) { impl_->liveness = std::make_shared<Device*>(this); }

std::weak_ptr<Device*> Device::Liveness() const { return impl_->liveness; }

// Deletes GL objects, so the context has to be current. The early exits of Create also end here
// with some objects not made yet: most names are checked for 0, and glDeleteSamplers ignores zeros
// by itself.
Device::~Device() {
  Impl& d = *impl_;
  for (auto& t : d.textures) t.reset();
  d.target.reset();
  d.depth.reset();
  d.FreeBackBuffer();
  for (auto& [key, fixed] : d.fixedPrograms)
    if (fixed.program != 0) glDeleteProgram(fixed.program);
  if (d.whiteTexture != 0) glDeleteTextures(1, &d.whiteTexture);
  glDeleteSamplers(kTextureUnits, d.samplers);
  for (auto& f : d.streamFences)
    if (f != nullptr) glDeleteSync(f);
  if (d.streamBuffer != 0) {
    glBindBuffer(GL_ARRAY_BUFFER, d.streamBuffer);
    if (d.streamMapped != nullptr) glUnmapBuffer(GL_ARRAY_BUFFER);
    glDeleteBuffers(1, &d.streamBuffer);
  }
  if (d.vaoColour != 0) glDeleteVertexArrays(1, &d.vaoColour);
  if (d.vaoColourTex != 0) glDeleteVertexArrays(1, &d.vaoColourTex);
}

// Checks what the current context offers, then sets up the fixed program, white texture, samplers,
// stream and back buffer. A missing feature, a failed program or a failed back buffer logs a line
// and returns null, and the destructor releases what was made so far.
std::unique_ptr<Device> Device::Create(const PresentParams& params) {
  const GLubyte* version = glGetString(GL_VERSION);
  if (version == nullptr) {
    os::DebugOutput("failed:create device (no OpenGL context)\n");
    return nullptr;
  }
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  // The version is compared as two digits: 3.3 becomes 33 and 4.5 becomes 45.
  if (major * 10 + minor < 33) {
    os::DebugOutputF("failed:create device (OpenGL %d.%d, 3.3 needed)\n", major, minor);
    return nullptr;
  }
  bool clipControl = major * 10 + minor >= 45;
  bool clearTexture = major * 10 + minor >= 44;
  GLint extensions = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  // A context older than the version that made a feature standard may still offer it as an
  // extension. The search ends once both are found.
  for (GLint i = 0; i < extensions && !(clipControl && clearTexture); ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e == nullptr) continue;
    if (std::strcmp(e, "GL_ARB_clip_control") == 0) clipControl = true;
    if (std::strcmp(e, "GL_ARB_clear_texture") == 0) clearTexture = true;
  }
  if (!clipControl) {
    os::DebugOutput("failed:create device (glClipControl missing)\n");
    return nullptr;
  }
  std::unique_ptr<Device> device(new Device());
  Impl& d = *device->impl_;
  d.clearTexture = clearTexture;
#if defined(__GLIBC__)
  // A software rasteriser allocates its command memory for every frame (tens of megabytes with
  // many small draws) and frees it when the frame is drawn. Freed memory stays with the
  // process, so the next frame reuses it instead of faulting in fresh pages from the kernel.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // Blocks of 32 MiB and more may still be mapped on their own and return to the kernel when
  // freed; smaller ones come from the heap, which is not trimmed until more than 256 MiB lie free
  // at its top. Both settings affect the whole process.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
  // Puts row 0 at the top and maps depth to 0..1 in place of GL's -1..1. Culling and the flip in
  // Present count on this row order.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glGetIntegerv(GL_MAX_SAMPLES, &d.maxSamples);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &d.maxTextureSize);

  // The program most draws use (texture times diffuse, no alpha test) is built now: a GL that
  // cannot build the fixed pipeline fails here.
  if (d.FixedProgramFor(programs::FixedKey({OpModulate, ArgTexture, ArgDiffuse, OpModulate, ArgTexture, ArgDiffuse,
                                            0})) == nullptr) {
    os::DebugOutput("failed:create device (fixed pipeline)\n");
    return nullptr;
  }

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &d.whiteTexture);
  glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // With a single level declared, the texture is complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenSamplers(kTextureUnits, d.samplers);
  for (int i = 0; i < kTextureUnits; ++i) {
    glBindSampler(static_cast<GLuint>(i), d.samplers[i]);
    for (auto& v : d.appliedSampler[i]) v = ~0u;
  }
  d.ForgetTextureBindings();

  bool bufferStorage = major * 10 + minor >= 44;
  for (GLint i = 0; i < extensions && !bufferStorage; ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e != nullptr && std::strcmp(e, "GL_ARB_buffer_storage") == 0) bufferStorage = true;
  }
  // The environment variable counts as set with whatever value, even an empty one, and selects the
  // glBufferSubData path on a GL that could map.
  d.persistentStream = bufferStorage && std::getenv("PELLORY_GL_NO_PERSISTENT_STREAM") == nullptr;
  d.CreateStream(4 * 1024 * 1024);
  // Inputs a vertex layout does not carry read these values.
  glVertexAttrib4f(kAttribColour, 1, 1, 1, 1);
  glVertexAttrib3f(kAttribNormal, 0, 0, -1);
  glVertexAttrib2f(kAttribTexCoord0, 0, 0);

  // This also fills in the default states, transforms and viewport; up to here the stored states
  // are zeros.
  if (!device->Reset(params)) {
    os::DebugOutput("failed:create device (back buffer)\n");
    return nullptr;
  }
  d.drawableWidth = d.params.width;
  d.drawableHeight = d.params.height;
  os::DebugOutputF("succeed:create device (%s, %s)\n", reinterpret_cast<const char*>(version),
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return device;
}

// Drops the target, depth, textures and pass, makes a new back buffer and puts states, lights,
// transforms and viewport back to their defaults. Fixed programs and the stream survive. After a
// failure needsReset is set and no target is left to draw to.
bool Device::Reset(const PresentParams& params) {
  Impl& d = *impl_;
  // Let go before the allocation, so that these references do not keep the old buffers in memory
  // beside the new ones.
  d.target.reset();
  d.depth.reset();
  for (auto& t : d.textures) t.reset();
  d.pass = nullptr;
  if (!d.AllocateBackBuffer(params)) {
    d.needsReset = true;
    return false;
  }
  d.needsReset = false;
  d.lostPolls = 0;
  ++d.resets;
  // No GL calls are needed here: AllocateBackBuffer has invalidated the shadow, so the next draw
  // sends the render states.
  d.states = DefaultStates();
  for (auto& l : d.lights) l = false;
  for (auto& m : d.transforms) m = Matrix::Identity();
  d.target = d.backBuffer;
  d.depth = d.backDepth;
  d.viewport = Viewport{0, 0, d.params.width, d.params.height, 0.0f, 1.0f};
  return true;
}

// Copies the back buffer to the window, stretched to the drawable size, then calls the swap
// callback, which runs even when there is no back buffer. The framebuffer calls go past the
// shadow, hence the ForgetGlState.
void Device::Present() {
  Impl& d = *impl_;
  if (d.backBuffer != nullptr) {
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    unsigned fb = d.ReadFramebuffer(*d.backBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    int w = d.params.width, h = d.params.height;
    // A drawable size of 0 or less falls back to the back buffer's size. With equal sizes the
    // nearest filter copies pixels one to one.
    int dw = d.drawableWidth > 0 ? d.drawableWidth : w;
    int dh = d.drawableHeight > 0 ? d.drawableHeight : h;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fb);
    // Row 0 of the back buffer is the top of the picture; the window's row 0 is its bottom.
    glBlitFramebuffer(0, 0, w, h, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, (dw == w && dh == h) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d.ForgetGlState();
  }
  if (d.swap) d.swap();
}

void Device::SetDrawableSize(int width, int height) {
  impl_->drawableWidth = width;
  impl_->drawableHeight = height;
}

void Device::SetSwapCallback(std::function<void()> swap) { impl_->swap = std::move(swap); }

// Each call uses up one lost poll: after SimulateLoss(2) it returns Lost twice, then NotReset
// until a Reset succeeds.
DeviceState Device::TestState() {
  Impl& d = *impl_;
  if (d.lostPolls > 0) {
    --d.lostPolls;
    return DeviceState::Lost;
  }
  return d.needsReset ? DeviceState::NotReset : DeviceState::Ok;
}

// A negative count becomes 0, so the next TestState gives NotReset at once. No GL object is
// touched.
void Device::SimulateLoss(int lostPolls) {
  impl_->lostPolls = std::max(0, lostPolls);
  impl_->needsReset = true;
}

int Device::MaxMultiSample() const { return impl_->maxSamples; }
int Device::MaxTextureSize() const { return impl_->maxTextureSize; }
const PresentParams& Device::Params() const { return impl_->params; }

// Makes a one-level texture whose contents are undefined until written. Null for an empty size, a
// format other than these two, or a GL error such as a size beyond the limit.
std::shared_ptr<Texture> Device::CreateTexture(int width, int height, Format format) {
  if (width <= 0 || height <= 0 || (format != Format::Rgba8 && format != Format::Rgba16F)) return nullptr;
  while (glGetError() != GL_NO_ERROR) {}
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  t->format_ = format;
  glGenTextures(1, &t->name_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t->name_);
  // This bind goes past ApplyTextures, so unit 0's record is updated; otherwise a later draw could
  // take the former texture for still bound.
  impl_->boundTexture[0] = t->name_;
  if (format == Format::Rgba16F)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (glGetError() != GL_NO_ERROR) return nullptr;
  return t;
}

std::shared_ptr<Texture> Device::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  auto t = CreateTexture(width, height, Format::Rgba8);
  if (t != nullptr && rgba != nullptr) UpdateTexture(*t, rgba);
  return t;
}

// Replaces the whole picture from tightly packed RGBA rows, so rgba must hold width * height * 4
// bytes, 20000 for 100 by 50. Textures of another format are left as they are.
void Device::UpdateTexture(Texture& texture, const std::uint8_t* rgba) {
  if (texture.format_ != Format::Rgba8 || rgba == nullptr) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.name_);
  impl_->boundTexture[0] = texture.name_;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width_, texture.height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

// Fills the whole texture, whatever the viewport is. glClearTexImage binds nothing, so the shadow
// stays right on that path.
bool Device::ClearTexture(Texture& texture, Colour colour) {
  Impl& d = *impl_;
  if (d.clearTexture) {
    if (texture.format_ == Format::Rgba8) {
      const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(ColourR(colour)), static_cast<std::uint8_t>(ColourG(colour)),
                                    static_cast<std::uint8_t>(ColourB(colour)), static_cast<std::uint8_t>(ColourA(colour))};
      glClearTexImage(texture.name_, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
      const float rgba[4] = {ColourR(colour) / 255.0f, ColourG(colour) / 255.0f, ColourB(colour) / 255.0f,
                             ColourA(colour) / 255.0f};
      glClearTexImage(texture.name_, 0, GL_RGBA, GL_FLOAT, rgba);
    }
    return true;
  }
  // Without it: through the texture's surface, the render target and viewport as they were.
  const std::shared_ptr<Surface> target = d.target;
  // SetRenderTarget resets the viewport. The first call thereby makes Clear cover the whole
  // texture, and after the second the saved viewport has to be put back.
  const Viewport viewport = d.viewport;
  if (!SetRenderTarget(texture.GetSurface())) return false;
  const bool done = Clear(ClearTarget, colour, 1.0f, 0);
  if (target != nullptr) SetRenderTarget(target);
  d.viewport = viewport;
  return done;
}

std::shared_ptr<Surface> Device::GetBackBuffer() const { return impl_->backBuffer; }
std::shared_ptr<Surface> Device::GetDepthStencilSurface() const { return impl_->depth; }

// Null means drawing without depth; a surface of another kind is ignored. GL sees the change at
// the next BindTarget.
void Device::SetDepthStencilSurface(std::shared_ptr<Surface> depthStencil) {
  if (depthStencil != nullptr && depthStencil->kind_ != Surface::Kind::DepthStencil) return;
  impl_->depth = std::move(depthStencil);
}

std::shared_ptr<Surface> Device::GetRenderTarget() const { return impl_->target; }

const DrawStatistics& Device::Statistics() const { return impl_->statistics; }
unsigned Device::ResetCount() const { return impl_->resets; }
void Device::ResetStatistics() { impl_->statistics = {}; }

// False for null or a depth-stencil surface, with nothing changed. The viewport becomes the whole
// target, so a caller that wants another one sets it afterwards.
bool Device::SetRenderTarget(std::shared_ptr<Surface> target) {
  if (target == nullptr || target->kind_ == Surface::Kind::DepthStencil) return false;
  // The size is read before the move below empties target.
  impl_->viewport = Viewport{0, 0, target->width_, target->height_, 0.0f, 1.0f};
  impl_->target = std::move(target);
  return true;
}

const Viewport& Device::GetViewport() const { return impl_->viewport; }
void Device::SetViewport(const Viewport& viewport) { impl_->viewport = viewport; }

const Matrix& Device::GetTransform(TransformKind kind) const { return impl_->transforms[static_cast<int>(kind)]; }
void Device::SetTransform(TransformKind kind, const Matrix& matrix) { impl_->transforms[static_cast<int>(kind)] = matrix; }

std::uint32_t Device::GetRenderState(RenderState state) const {
  int i = static_cast<int>(state);
  return i >= 0 && i < kStateCount ? impl_->states.render[i] : 0;
}
// Stores the value; GL gets it at the next draw, so a state changed and changed back in between
// costs no GL call. An index out of range is ignored, and the getter returns 0 for it.
void Device::SetRenderState(RenderState state, std::uint32_t value) {
  int i = static_cast<int>(state);
  if (i >= 0 && i < kStateCount) impl_->states.render[i] = value;
}

std::uint32_t Device::GetStageState(int stage, StageState state) const {
  int i = static_cast<int>(state);
  if (stage < 0 || stage >= kStages || i < 0 || i >= kStageStateCount) return 0;
  return impl_->states.stage[stage][i];
}
void Device::SetStageState(int stage, StageState state, std::uint32_t value) {
  int i = static_cast<int>(state);
  if (stage < 0 || stage >= kStages || i < 0 || i >= kStageStateCount) return;
  impl_->states.stage[stage][i] = value;
}

std::uint32_t Device::GetSamplerState(int unit, SamplerState state) const {
  int i = static_cast<int>(state);
  if (unit < 0 || unit >= kTextureUnits || i < 0 || i >= kSamplerStateCount) return 0;
  return impl_->states.sampler[unit][i];
}
void Device::SetSamplerState(int unit, SamplerState state, std::uint32_t value) {
  int i = static_cast<int>(state);
  if (unit < 0 || unit >= kTextureUnits || i < 0 || i >= kSamplerStateCount) return;
  impl_->states.sampler[unit][i] = value;
}

bool Device::GetLightEnable(int index) const { return index >= 0 && index < 8 && impl_->lights[index]; }

void Device::SetLightEnable(int index, bool enable) {
  if (index >= 0 && index < 8) impl_->lights[index] = enable;
}

Texture* Device::GetTexture(int unit) const {
  if (unit < 0 || unit >= kTextureUnits) return nullptr;
  return impl_->textures[unit].get();
}
// Takes shared ownership through shared_from_this, so the texture must already be held by a
// shared_ptr, as those from CreateTexture are. Null empties the unit, which then draws with the
// white texture.
void Device::SetTexture(int unit, Texture* texture) {
  if (unit < 0 || unit >= kTextureUnits || impl_->textures[unit].get() == texture) return;
  impl_->textures[unit] = texture != nullptr ? texture->shared_from_this() : nullptr;
}

// Clears the chosen buffers inside the viewport; false without a target. It sets GL directly but
// touches few states, so the shadow is patched at the end instead of being thrown away.
bool Device::Clear(std::uint32_t flags, Colour colour, float z, std::uint32_t stencil) {
  Impl& d = *impl_;
  if (d.target == nullptr) return false;
  if (d.seenDeletions != TextureDeletionCount()) d.ForgetTextureBindings();
  d.BindTarget();
  const Viewport& v = d.viewport;
  glViewport(v.x, v.y, v.width, v.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(v.x, v.y, v.width, v.height);
  GLbitfield bits = 0;
  if (flags & ClearTarget) {
    // glClear obeys the write masks, so the mask of each chosen buffer is opened, even if the
    // caller's states have writing turned off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(ColourR(colour) / 255.0f, ColourG(colour) / 255.0f, ColourB(colour) / 255.0f,
                 ColourA(colour) / 255.0f);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & ClearDepth) {
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (flags & ClearStencil) {
    glStencilMask(0xFFFFFFFFu);
    glClearStencil(static_cast<GLint>(stencil));
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (bits != 0) glClear(bits);
  // The clear left GL's viewport and scissor on the viewport and forced the write masks on.
  d.gl.viewport.x = v.x;
  d.gl.viewport.y = v.y;
  d.gl.viewport.width = v.width;
  d.gl.viewport.height = v.height;
  // These marks differ from the default states, so the next draw sends the masks again. The
  // stencil mark is ~0u - 1 because ~0u is the default mask itself and would count as unchanged.
  if (flags & ClearTarget) d.gl.render[static_cast<int>(RenderState::ColourWriteEnable)] = ~0u;
  if (flags & ClearDepth) d.gl.render[static_cast<int>(RenderState::ZWriteEnable)] = ~0u;
  if (flags & ClearStencil) d.gl.render[static_cast<int>(RenderState::StencilWriteMask)] = ~0u - 1;
  return true;
}

// Copies the vertices into the stream and draws them, so the caller may reuse its memory on
// return. That memory must hold stride times the vertex count: 2 list triangles of PositionColour
// take 6 * 16 = 96 bytes. Skipped draws are not counted.
void Device::DrawFromMemory(PrimitiveType type, int primitiveCount, const void* vertices, VertexFormat format) {
  Impl& d = *impl_;
  if (primitiveCount <= 0 || vertices == nullptr) return;
  if (!d.PrepareDraw()) return;
  ++d.statistics.drawCalls;
  std::size_t stride = format == VertexFormat::PositionColour ? 16 : 24;
  int count = VertexCount(type, primitiveCount);
  std::size_t bytes = stride * static_cast<std::size_t>(count);
  // Reserved after PrepareDraw, so a skipped draw takes no stream space. On the path without a
  // mapping this also binds the buffer that glBufferSubData writes to.
  std::size_t offset = d.StreamReserve(bytes, stride);
  if (d.streamMapped != nullptr)
    std::memcpy(d.streamMapped + offset, vertices, bytes);
  else
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), vertices);
  // Inputs the layout does not carry read fixed values. GL leaves a generic value undefined
  // once an array fed that input: set again after a mesh (normal, texture coordinate) or a
  // textured draw (texture coordinate) used it.
  if (d.genericsStale) glVertexAttrib3f(kAttribNormal, 0, 0, -1);
  if (format == VertexFormat::PositionColour && (d.genericsStale || d.lastFormat != format))
    glVertexAttrib2f(kAttribTexCoord0, 0, 0);
  d.genericsStale = false;
  d.lastFormat = format;
  // Bound after StreamReserve, because a growing ring runs CreateStream, which leaves vertex array
  // 0 bound.
  d.BindVertexArray(format == VertexFormat::PositionColour ? d.vaoColour : d.vaoColourTex);
  glDrawArrays(GlPrimitive(type), static_cast<GLint>(offset / stride), count);
}

// Draws triangles with 32-bit indices from the index buffer attached to vertexArray. The offset is
// in bytes, so starting at index 300 means 1200.
void Device::DrawIndexed(unsigned vertexArray, int indexCount, std::size_t indexByteOffset) {
  Impl& d = *impl_;
  if (vertexArray == 0 || indexCount <= 0) return;
  if (!d.PrepareDraw()) return;
  ++d.statistics.drawCalls;
  glVertexAttrib4f(kAttribColour, 1, 1, 1, 1);  // meshes carry no colour
  d.BindVertexArray(vertexArray);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, reinterpret_cast<const void*>(indexByteOffset));
  // The mesh's arrays may have fed the normal and texture coordinate, so the next memory draw sets
  // the fixed values again.
  d.genericsStale = true;
}

// Draws the texture over a rectangle given in pixels from the viewport's top left corner,
// multiplied by colour and blended by alpha. The states, transforms, texture and pass it overrides
// are put back at the end. Stencil settings are not overridden and apply as the caller set them.
void Device::DrawPixelQuad(Texture& texture, float x0, float y0, float x1, float y1, Colour colour) {
  Impl& d = *impl_;
  States savedStates = d.states;
  Matrix saved[3] = {d.transforms[0], d.transforms[1], d.transforms[2]};
  std::shared_ptr<Texture> savedTexture = d.textures[0];
  PassProgram* savedPass = d.pass;

  const Viewport& v = d.viewport;
  Matrix proj;
  // Maps pixels to clip space: in an 800 by 600 viewport, x 400 gives 400 * 2 / 800 - 1 = 0, y 0
  // gives 1 (the top) and y 600 gives -1. The max keeps an empty viewport from dividing by zero.
  proj.m[0][0] = 2.0f / static_cast<float>(std::max(1, v.width));
  proj.m[1][1] = -2.0f / static_cast<float>(std::max(1, v.height));
  proj.m[3][0] = -1.0f;
  proj.m[3][1] = 1.0f;
  d.transforms[0] = Matrix::Identity();
  d.transforms[1] = Matrix::Identity();
  d.transforms[2] = proj;
  d.pass = nullptr;
  SetRenderState(RenderState::AlphaBlendEnable, 1);
  SetRenderState(RenderState::BlendOp, BlendOpAdd);
  SetRenderState(RenderState::SrcBlend, BlendSrcAlpha);
  SetRenderState(RenderState::DestBlend, BlendInvSrcAlpha);
  SetRenderState(RenderState::ZEnable, 0);
  SetRenderState(RenderState::AlphaTestEnable, 0);
  SetRenderState(RenderState::CullMode, CullNone);
  SetRenderState(RenderState::ColourWriteEnable, ColourWriteAll);
  auto* st = d.states.stage[0];
  // The order is the one PrepareDraw reads. With the alpha test off this gives the key that Create
  // has already built, so no program is compiled here.
  st[0] = OpModulate; st[1] = ArgTexture; st[2] = ArgDiffuse;
  st[3] = OpModulate; st[4] = ArgTexture; st[5] = ArgDiffuse;
  d.states.sampler[0][static_cast<int>(SamplerState::MinFilter)] = FilterPoint;
  d.states.sampler[0][static_cast<int>(SamplerState::MagFilter)] = FilterPoint;
  d.states.sampler[0][static_cast<int>(SamplerState::AddressU)] = AddressClamp;
  d.states.sampler[0][static_cast<int>(SamplerState::AddressV)] = AddressClamp;
  d.textures[0] = texture.shared_from_this();

  // Strip order: top left, top right, bottom left, bottom right.
  VertexPositionColourTex q[4] = {{x0, y0, 0, colour, 0, 0}, {x1, y0, 0, colour, 1, 0},
                                  {x0, y1, 0, colour, 0, 1}, {x1, y1, 0, colour, 1, 1}};
  DrawFromMemory(PrimitiveType::TriangleStrip, 2, q, VertexFormat::PositionColourTex);

  // Copying the stored values back is enough; the next draw finds the differences from the shadow
  // and sends them.
  d.states = savedStates;
  for (int i = 0; i < 3; ++i) d.transforms[i] = saved[i];
  d.textures[0] = savedTexture;
  d.pass = savedPass;
}

unsigned Device::BuildProgram(const std::string& vertexBody, const std::string& fragmentBody, std::string* log,
                              int vertexLine, int fragmentLine, bool alphaTest) {
  return programs::Build(vertexBody, fragmentBody, log, vertexLine, fragmentLine, alphaTest);
}

void Device::DeleteProgram(unsigned program) {
  if (program != 0) glDeleteProgram(program);
}

// Goes through the shadow, so the next draw knows which program GL has in use.
void Device::UseProgram(unsigned program) { impl_->UseProgram(program); }

// Chooses the program for the following draws; null returns to the fixed pipeline. The device
// keeps the plain pointer, so the pass must live until another is set or Reset drops it. A pass
// with program 0 is accepted, and PrepareDraw then skips its draws.
void Device::SetPassProgram(PassProgram* pass) {
  if (pass != nullptr && pass->program != 0 && !pass->locationsKnown) {
    // GL gives -1 for a uniform the program does not use, and PrepareDraw leaves those out.
    pass->alphaFuncLocation = glGetUniformLocation(pass->program, programs::kAlphaFuncUniform);
    pass->alphaRefLocation = glGetUniformLocation(pass->program, programs::kAlphaRefUniform);
    pass->locationsKnown = true;
  }
  impl_->pass = pass;
}

PassProgram* Device::GetPassProgram() const { return impl_->pass; }

// Reads the surface as 8-bit RGBA, 4 bytes a pixel: 640 by 480 gives 1228800 bytes. Row 0 of the
// back buffer comes first, which is the top of the picture. A depth-stencil surface gives an empty
// result. The call waits until the GPU has finished the picture.
std::vector<std::uint8_t> Device::ReadPixels(const Surface& surface) {
  if (surface.kind_ == Surface::Kind::DepthStencil) return {};
  // The cast on the first factor makes the whole product size_t, where int could overflow.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(surface.width_) * surface.height_ * 4);
  impl_->ReadFramebuffer(surface);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, surface.width_, surface.height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // ReadFramebuffer has already marked the framebuffer as unknown, so this direct bind needs no
  // further record.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

// Works like ReadPixels with four floats a pixel: 8-bit surfaces give 0..1, and Rgba16F ones keep
// values outside that range.
std::vector<float> Device::ReadPixelsFloat(const Surface& surface) {
  if (surface.kind_ == Surface::Kind::DepthStencil) return {};
  std::vector<float> out(static_cast<std::size_t>(surface.width_) * surface.height_ * 4);
  impl_->ReadFramebuffer(surface);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, surface.width_, surface.height_, GL_RGBA, GL_FLOAT, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

}  // namespace gfx
