#pragma once
// Value types of the graphics device: formats, states and their values, vertex layouts.
#include <cstdint>

namespace gfx {

// A packed 32-bit colour: alpha in the top byte, then red, green, blue.
using Colour = std::uint32_t;
constexpr Colour MakeColour(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (Colour(a & 0xFF) << 24) | (Colour(r & 0xFF) << 16) | (Colour(g & 0xFF) << 8) | Colour(b & 0xFF);
}
constexpr unsigned ColourA(Colour c) { return (c >> 24) & 0xFF; }
constexpr unsigned ColourR(Colour c) { return (c >> 16) & 0xFF; }
constexpr unsigned ColourG(Colour c) { return (c >> 8) & 0xFF; }
constexpr unsigned ColourB(Colour c) { return c & 0xFF; }

enum class Format { Unknown, Rgba8, Rgba16F, Depth24Stencil8 };

struct Viewport {
  int x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

enum class TransformKind { World, View, Projection };

// Render states; each holds one 32-bit value (booleans are 0 or 1).
enum class RenderState {
  ZEnable,           // bool, default 1
  ZWriteEnable,      // bool, default 1
  ZFunc,             // Compare, default LessEqual
  AlphaBlendEnable,  // bool, default 0
  BlendOp,           // BlendOp, default Add (colour and alpha alike)
  SrcBlend,          // Blend, default One
  DestBlend,         // Blend, default Zero
  AlphaTestEnable,   // bool, default 0 (also applies to effect programs)
  AlphaFunc,         // Compare, default Always
  AlphaRef,          // 0..255, default 0
  StencilEnable,     // bool, default 0
  StencilFunc,       // Compare, default Always
  StencilRef,        // default 0
  StencilMask,       // read mask, default all ones
  StencilWriteMask,  // default all ones
  StencilFail,       // StencilOp, default Keep
  StencilZFail,      // StencilOp, default Keep
  StencilPass,       // StencilOp, default Keep
  ColourWriteEnable, // ColourWrite bits, default all four
  CullMode,          // Cull, default CounterClockwise
  Lighting,          // bool, default 1; accepted and ignored (the fixed pipeline is unlit)
  FogEnable,         // bool, default 0; accepted and ignored (effects compute their own fog)
  FogVertexMode,     // default 0; accepted and ignored
  Count
};

enum Compare : std::uint32_t {
  CompareNever = 1, CompareLess, CompareEqual, CompareLessEqual, CompareGreater,
  CompareNotEqual, CompareGreaterEqual, CompareAlways
};
enum Blend : std::uint32_t {
  BlendZero = 1, BlendOne, BlendSrcColour, BlendInvSrcColour, BlendSrcAlpha, BlendInvSrcAlpha,
  BlendDestAlpha, BlendInvDestAlpha, BlendDestColour, BlendInvDestColour
};
enum BlendOperation : std::uint32_t {
  BlendOpAdd = 1, BlendOpSubtract, BlendOpRevSubtract, BlendOpMin, BlendOpMax
};
enum StencilOp : std::uint32_t {
  StencilKeep = 1, StencilZero, StencilReplace, StencilIncrSat, StencilDecrSat, StencilInvert,
  StencilIncr, StencilDecr
};
enum ColourWrite : std::uint32_t {
  ColourWriteRed = 1, ColourWriteGreen = 2, ColourWriteBlue = 4, ColourWriteAlpha = 8,
  ColourWriteAll = 15
};
// Which screen winding is removed: Clockwise culls triangles that appear clockwise.
enum Cull : std::uint32_t { CullNone = 1, CullClockwise, CullCounterClockwise };

// Texture stage states of the fixed pipeline (colour and alpha are combined separately).
enum class StageState { ColourOp, ColourArg1, ColourArg2, AlphaOp, AlphaArg1, AlphaArg2, Count };
enum TextureOp : std::uint32_t {
  OpDisable = 1, OpSelectArg1, OpSelectArg2, OpModulate, OpAdd, OpSubtract  // Subtract: arg1 - arg2
};
enum TextureArg : std::uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2 };

enum class SamplerState { MinFilter, MagFilter, AddressU, AddressV, Count };
enum Filter : std::uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };
enum Address : std::uint32_t { AddressWrap = 1, AddressMirror, AddressClamp };

enum class PrimitiveType { TriangleList, TriangleStrip, TriangleFan };

// Vertex layouts of draws from memory. The colour's bytes lie in memory as B, G, R, A.
enum class VertexFormat { PositionColour, PositionColourTex };
struct VertexPositionColour {  // 16 bytes
  float x, y, z;
  Colour colour;
};
struct VertexPositionColourTex {  // 24 bytes
  float x, y, z;
  Colour colour;
  float u, v;
};
static_assert(sizeof(VertexPositionColour) == 16);
static_assert(sizeof(VertexPositionColourTex) == 24);

// Clear flags.
enum ClearFlags : std::uint32_t { ClearTarget = 1, ClearDepth = 2, ClearStencil = 4 };

// Fixed vertex-input locations shared by every program (the fixed pipeline and all effects).
constexpr int kAttribPosition = 0;
constexpr int kAttribNormal = 1;
constexpr int kAttribTexCoord0 = 2;
constexpr int kAttribColour = 3;

constexpr int kTextureUnits = 8;

}  // namespace gfx
