#pragma once
// GLSL compile and link helpers shared by the device's fixed pipeline and the effects.
#include <cstdint>
#include <string>

namespace gfx::programs {

// Compiles and links; 0 with the compiler's text in `log` on failure. Without `alphaTest` the
// fragment program has no alpha test (nor its uniforms), which spares the rasteriser the
// possible discard of every pixel.
unsigned Build(const std::string& vertexBody, const std::string& fragmentBody, std::string* log,
               int vertexLine, int fragmentLine, bool alphaTest = true);

// Uniforms of the alpha test that every fragment program ends with.
inline constexpr const char* kAlphaFuncUniform = "pellory_AlphaFunc";
inline constexpr const char* kAlphaRefUniform = "pellory_AlphaRef";

// The fixed pipeline's vertex body (uniform uWorldViewProj).
extern const char* const kFixedVertex;

// What the fixed pipeline's fragment program does: stage 0's colour and alpha operations with
// their arguments (TextureOp and TextureArg values) and the alpha test (0 off, else the Compare
// values 1 to 7 against the 8-bit alpha).
struct FixedStage {
  std::uint32_t colourOp = 0, colourArg1 = 0, colourArg2 = 0;
  std::uint32_t alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
  std::uint32_t alphaFunc = 0;
};

// One number per distinct fragment program: stages that draw alike (an argument the operation
// does not read, the diffuse colour named as "current", an operation or a test function without
// a meaning) get the same key.
std::uint32_t FixedKey(const FixedStage& stage);

// The fragment body for a key, every choice written out so that the program holds no branch
// and no texture read it does not need; with an alpha test it reads kAlphaRefUniform. Built
// with Build(..., alphaTest = false).
std::string FixedFragment(std::uint32_t key);

}  // namespace gfx::programs
