#pragma once
// GLSL compile and link helpers shared by the device's fixed pipeline and the effects.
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

// The fixed pipeline's program bodies.
extern const char* const kFixedVertex;
extern const char* const kFixedFragment;

}  // namespace gfx::programs
