/*
 * Generates GLSL and compiles it into GL programs. FixedKey packs a texture stage and alpha test
 * into a small integer, and FixedFragment turns such a key back into fragment source, so settings
 * that draw alike can share one program. Build puts the common headers around vertex and fragment
 * bodies, compiles and links them, and can append its own alpha test driven by uniforms. Failures
 * give 0, with the driver's message added to the log.
 */
#include "platform/gfx/Programs.h"

#include <vector>

#include "platform/gfx/Gl.h"
#include "platform/gfx/Types.h"

namespace gfx::programs {
namespace {

// Bodies use these input names without declaring them. The fixed locations let one vertex layout
// serve different programs.
const char* const kVertexHeader =
    "#version 330 core\n"
    "layout(location = 0) in vec3 inPosition;\n"
    "layout(location = 1) in vec3 inNormal;\n"
    "layout(location = 2) in vec2 inTexCoord0;\n"
    "layout(location = 3) in vec4 inColour;\n";

// The body's main becomes pellory_EffectMain; the layer's main runs it and then the alpha
// test (func 0 = off, else the Compare values 1..8 against the 8-bit alpha).
const char* const kFragmentHeader =
    "#version 330 core\n"
    "out vec4 outColour;\n"
    "uniform int pellory_AlphaFunc;\n"
    "uniform float pellory_AlphaRef;\n"
    "#define main pellory_EffectMain\n";

// For bodies that keep their own main as the entry point; no test uniforms are declared.
const char* const kPlainFragmentHeader =
    "#version 330 core\n"
    "out vec4 outColour;\n";

// The leading newline ends a body whose last line lacks one, since #undef must start its own line.
// Alpha is rounded to 0..255 before comparing, so 0.5 becomes 128 and equality is meaningful.
// Function 8 matches no branch and passes.
const char* const kFragmentFooter =
    "\n#undef main\n"
    "void main() {\n"
    "  pellory_EffectMain();\n"
    "  if (pellory_AlphaFunc != 0) {\n"
    "    float a = floor(clamp(outColour.a, 0.0, 1.0) * 255.0 + 0.5);\n"
    "    float r = pellory_AlphaRef;\n"
    "    bool pass = true;\n"
    "    if (pellory_AlphaFunc == 1) pass = false;\n"
    "    else if (pellory_AlphaFunc == 2) pass = a < r;\n"
    "    else if (pellory_AlphaFunc == 3) pass = a == r;\n"
    "    else if (pellory_AlphaFunc == 4) pass = a <= r;\n"
    "    else if (pellory_AlphaFunc == 5) pass = a > r;\n"
    "    else if (pellory_AlphaFunc == 6) pass = a != r;\n"
    "    else if (pellory_AlphaFunc == 7) pass = a >= r;\n"
    "    if (!pass) discard;\n"
    "  }\n"
    "}\n";

// Returns 0 on failure, after deleting the shader. The stage name is put before the message
// because both stages append to the same log.
unsigned Compile(unsigned kind, const std::string& text, std::string* log, const char* stage) {
  unsigned shader = glCreateShader(kind);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // At least one character, plus a spare zero that the driver is not allowed to overwrite, so
    // the text ends properly even with an empty log.
    std::vector<char> buf(static_cast<size_t>(len > 0 ? len : 1) + 1, '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(buf.size() - 1), nullptr, buf.data());
    if (log != nullptr) *log += std::string(stage) + " shader: " + buf.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// Matrix times column vector: the row-vector matrices of Math.h give the same result when their
// floats are uploaded untransposed, because GLSL reads them column by column.
const char* const kFixedVertex =
    "uniform mat4 uWorldViewProj;\n"
    "out vec4 vColour;\n"
    "out vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_Position = uWorldViewProj * vec4(inPosition, 1.0);\n"
    "  vColour = inColour;\n"
    "  vTexCoord = inTexCoord0;\n"
    "}\n";

namespace {

// Key layout: colour op (3 bits), its two arguments (1 bit each: texture or diffuse), the same
// for alpha, then the alpha test's function (3 bits).
constexpr std::uint32_t Op(std::uint32_t op) { return op >= OpSelectArg1 && op <= OpSubtract ? op : 0; }
// Any argument other than the texture counts as the diffuse colour.
constexpr std::uint32_t Arg(std::uint32_t arg) { return arg == ArgTexture ? 1 : 0; }

// Bits for arguments the operation does not read stay 0. Selecting the first argument therefore
// gives the same bits whatever the second one is, and no duplicate programs arise.
std::uint32_t StageBits(std::uint32_t op, std::uint32_t arg1, std::uint32_t arg2) {
  op = Op(op);
  const bool readsArg1 = op != 0 && op != OpSelectArg2;
  const bool readsArg2 = op != 0 && op != OpSelectArg1;
  return op | (readsArg1 ? Arg(arg1) << 3 : 0) | (readsArg2 ? Arg(arg2) << 4 : 0);
}

// Operations without a meaning (0, disable) give the diffuse colour.
std::string StageExpression(std::uint32_t bits) {
  const std::string a1 = (bits & 8) != 0 ? "tex" : "vColour";
  const std::string a2 = (bits & 16) != 0 ? "tex" : "vColour";
  switch (bits & 7) {
    case OpSelectArg1: return a1;
    case OpSelectArg2: return a2;
    case OpModulate: return "(" + a1 + " * " + a2 + ")";
    case OpAdd: return "(" + a1 + " + " + a2 + ")";
    case OpSubtract: return "(" + a1 + " - " + a2 + ")";
    default: return "vColour";
  }
}

// The alpha test's condition for passing, on the 8-bit alpha `a` and the reference `r`.
const char* PassCondition(std::uint32_t func) {
  switch (func) {
    case CompareLess: return "a < r";
    case CompareEqual: return "a == r";
    case CompareLessEqual: return "a <= r";
    case CompareGreater: return "a > r";
    case CompareNotEqual: return "a != r";
    case CompareGreaterEqual: return "a >= r";
    // Covers 0 and CompareNever, which FixedFragment handles before asking for a condition.
    default: return nullptr;
  }
}

}  // namespace

// Colour takes bits 0 to 4, alpha bits 5 to 9 and the test function bits 10 to 12. A function
// outside the range, including one that lets everything pass, becomes 0, so it shares the key of a
// disabled test.
std::uint32_t FixedKey(const FixedStage& s) {
  const std::uint32_t func = s.alphaFunc >= CompareNever && s.alphaFunc <= CompareGreaterEqual ? s.alphaFunc : 0;
  return StageBits(s.colourOp, s.colourArg1, s.colourArg2) | StageBits(s.alphaOp, s.alphaArg1, s.alphaArg2) << 5 |
         func << 10;
}

std::string FixedFragment(std::uint32_t key) {
  const std::uint32_t colour = key & 31, alpha = (key >> 5) & 31, func = (key >> 10) & 7;
  // 24 is 8 + 16, the two argument bits. StageBits sets them only for arguments actually read, so
  // an untextured key produces no sampler or texture coordinate.
  const bool readsTexture = ((colour | alpha) & 24) != 0;
  std::string s = "in vec4 vColour;\n";
  if (readsTexture) s += "uniform sampler2D uTexture0;\nin vec2 vTexCoord;\n";
  if (func != 0) s += std::string("uniform float ") + kAlphaRefUniform + ";\n";
  s += "void main() {\n";
  if (readsTexture) s += "  vec4 tex = texture(uTexture0, vTexCoord);\n";
  // Adding or subtracting can leave 0..1, so the result is clamped here, before the alpha test
  // below reads it.
  s += "  outColour = clamp(vec4(" + StageExpression(colour) + ".rgb, " + StageExpression(alpha) + ".a), 0.0, 1.0);\n";
  if (func == CompareNever) {
    s += "  discard;\n";
  } else if (func != 0) {
    s += "  float a = floor(outColour.a * 255.0 + 0.5);\n";
    s += std::string("  float r = ") + kAlphaRefUniform + ";\n";
    s += std::string("  if (!(") + PassCondition(func) + ")) discard;\n";
  }
  return s + "}\n";
}

// Shader errors are reported in the caller's own numbering, because #line hides the lines the
// header adds. With alphaTest the fragment body must define main, which the header's macro renames
// so that the footer can call it.
unsigned Build(const std::string& vertexBody, const std::string& fragmentBody, std::string* log,
               int vertexLine, int fragmentLine, bool alphaTest) {
  std::string vs = std::string(kVertexHeader) + "#line " + std::to_string(vertexLine) + "\n" + vertexBody;
  std::string fs = std::string(alphaTest ? kFragmentHeader : kPlainFragmentHeader) + "#line " +
                   std::to_string(fragmentLine) + "\n" + fragmentBody + (alphaTest ? kFragmentFooter : "\n");
  unsigned v = Compile(GL_VERTEX_SHADER, vs, log, "vertex");
  if (v == 0) return 0;
  unsigned f = Compile(GL_FRAGMENT_SHADER, fs, log, "fragment");
  if (f == 0) {
    glDeleteShader(v);
    return 0;
  }
  unsigned program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  // Attached shaders are merely marked for deletion and go away with the program, so both the
  // success and the failure path are covered here.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> buf(static_cast<size_t>(len > 0 ? len : 1) + 1, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(buf.size() - 1), nullptr, buf.data());
    if (log != nullptr) *log += std::string("link: ") + buf.data();
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace gfx::programs
