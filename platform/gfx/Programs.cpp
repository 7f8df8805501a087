#include "platform/gfx/Programs.h"

#include <vector>

#include "platform/gfx/Gl.h"
#include "platform/gfx/Types.h"

namespace gfx::programs {
namespace {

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

const char* const kPlainFragmentHeader =
    "#version 330 core\n"
    "out vec4 outColour;\n";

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
    std::vector<char> buf(static_cast<size_t>(len > 0 ? len : 1) + 1, '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(buf.size() - 1), nullptr, buf.data());
    if (log != nullptr) *log += std::string(stage) + " shader: " + buf.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* const kFixedVertex =
    "uniform mat4 uWorldViewProj;\n"
    "out vec4 vColour;\n"
    "out vec2 vTexCoord;\n"
    "void main() {\n"
    "  gl_Position = uWorldViewProj * vec4(inPosition, 1.0);\n"
    "  vColour = inColour;\n"
    "  vTexCoord = inTexCoord0;\n"
    "}\n";

// Stage 0 of the fixed pipeline: ops 1 disable, 2 select arg 1, 3 select arg 2, 4 modulate,
// 5 add, 6 subtract (arg 1 - arg 2); args 0 diffuse, 1 current (= diffuse here), 2 texture.
const char* const kFixedFragment =
    "uniform sampler2D uTexture0;\n"
    "uniform ivec3 uColourStage;\n"
    "uniform ivec3 uAlphaStage;\n"
    "in vec4 vColour;\n"
    "in vec2 vTexCoord;\n"
    "vec4 Arg(int a, vec4 tex) { return a == 2 ? tex : vColour; }\n"
    "vec4 Combine(ivec3 s, vec4 tex) {\n"
    "  vec4 a1 = Arg(s.y, tex), a2 = Arg(s.z, tex);\n"
    "  if (s.x == 2) return a1;\n"
    "  if (s.x == 3) return a2;\n"
    "  if (s.x == 4) return a1 * a2;\n"
    "  if (s.x == 5) return a1 + a2;\n"
    "  if (s.x == 6) return a1 - a2;\n"
    "  return vColour;\n"
    "}\n"
    "void main() {\n"
    "  vec4 tex = texture(uTexture0, vTexCoord);\n"
    "  vec3 c = Combine(uColourStage, tex).rgb;\n"
    "  float a = Combine(uAlphaStage, tex).a;\n"
    "  outColour = clamp(vec4(c, a), 0.0, 1.0);\n"
    "}\n";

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
