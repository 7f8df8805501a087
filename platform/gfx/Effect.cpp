/*
 * Turns effect text into GL programs and runs them pass by pass. Parse reads the text into plain
 * source structs, Build compiles one program per pass and merges their active uniforms into one
 * parameter list, and the setters change only CPU-side copies of the values. Begin records the
 * device states the technique will change, BeginPass and CommitChanges push states, changed
 * uniforms and textures, and End puts the recorded states back. Version numbers per parameter and
 * per pass decide what has to be uploaded. An effect that failed to parse or build stays usable,
 * with an empty pass program in place of real ones.
 */
#include "platform/gfx/Effect.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/Gl.h"
#include "platform/os/MissingFile.h"
#include "platform/os/Path.h"
#include "platform/os/ReadFile.h"

namespace gfx {
namespace {

// Pairs a word of the effect text with the number handed to the device; the spelling must match
// exactly, including case.
struct NamedValue {
  const char* name;
  std::uint32_t value;
};

const std::pair<const char*, RenderState> kStateNames[] = {
    {"ZEnable", RenderState::ZEnable},
    {"ZWriteEnable", RenderState::ZWriteEnable},
    {"ZFunc", RenderState::ZFunc},
    {"AlphaBlendEnable", RenderState::AlphaBlendEnable},
    {"BlendOp", RenderState::BlendOp},
    {"SrcBlend", RenderState::SrcBlend},
    {"DestBlend", RenderState::DestBlend},
    {"AlphaTestEnable", RenderState::AlphaTestEnable},
    {"AlphaFunc", RenderState::AlphaFunc},
    {"AlphaRef", RenderState::AlphaRef},
    {"StencilEnable", RenderState::StencilEnable},
    {"StencilFunc", RenderState::StencilFunc},
    {"StencilRef", RenderState::StencilRef},
    {"StencilMask", RenderState::StencilMask},
    {"StencilWriteMask", RenderState::StencilWriteMask},
    {"StencilFail", RenderState::StencilFail},
    {"StencilZFail", RenderState::StencilZFail},
    {"StencilPass", RenderState::StencilPass},
    {"ColourWriteEnable", RenderState::ColourWriteEnable},
    {"CullMode", RenderState::CullMode},
    {"Lighting", RenderState::Lighting},
    {"FogEnable", RenderState::FogEnable},
};

// One table serves all the states, and ParseValue takes the first entry whose name matches, so a
// new name has to be unique here. A word that means different numbers for different states needs a
// special case in ParseValue, as Zero has.
const NamedValue kValueNames[] = {
    {"false", 0}, {"true", 1},
    {"Never", CompareNever}, {"Less", CompareLess}, {"Equal", CompareEqual},
    {"LessEqual", CompareLessEqual}, {"Greater", CompareGreater}, {"NotEqual", CompareNotEqual},
    {"GreaterEqual", CompareGreaterEqual}, {"Always", CompareAlways},
    {"Zero", BlendZero}, {"One", BlendOne}, {"SrcColour", BlendSrcColour},
    {"InvSrcColour", BlendInvSrcColour}, {"SrcAlpha", BlendSrcAlpha}, {"InvSrcAlpha", BlendInvSrcAlpha},
    {"DestAlpha", BlendDestAlpha}, {"InvDestAlpha", BlendInvDestAlpha}, {"DestColour", BlendDestColour},
    {"InvDestColour", BlendInvDestColour},
    {"Add", BlendOpAdd}, {"Subtract", BlendOpSubtract}, {"RevSubtract", BlendOpRevSubtract},
    {"Min", BlendOpMin}, {"Max", BlendOpMax},
    {"Keep", StencilKeep}, {"Replace", StencilReplace}, {"IncrSat", StencilIncrSat},
    {"DecrSat", StencilDecrSat}, {"Invert", StencilInvert}, {"Incr", StencilIncr}, {"Decr", StencilDecr},
    {"None", CullNone}, {"CW", CullClockwise}, {"CCW", CullCounterClockwise},
    {"All", ColourWriteAll},
};

// Value names whose meaning depends on the state (Zero is both a blend factor and a stencil op).
bool ParseValue(RenderState state, const std::string& word, std::uint32_t* out) {
  bool stencilOp = state == RenderState::StencilFail || state == RenderState::StencilZFail ||
                   state == RenderState::StencilPass;
  // Has to run before the table search, which would find the blend factor entry for Zero first.
  if (stencilOp && word == "Zero") {
    *out = StencilZero;
    return true;
  }
  for (const auto& v : kValueNames) {
    if (word == v.name) {
      *out = v.value;
      return true;
    }
  }
  char* end = nullptr;
  // Base 0 lets the text use decimal, hex or octal: "0x1F" gives 31 and "010" gives 8.
  unsigned long n = std::strtoul(word.c_str(), &end, 0);
  // The whole word must be a number, so "12abc" is refused because end stops at the "a". The test
  // for an empty word is needed because strtoul then leaves end on the terminator, which would
  // look like success.
  if (!word.empty() && end != nullptr && *end == '\0') {
    *out = static_cast<std::uint32_t>(n);
    return true;
  }
  return false;
}

// One pass as written in the text, before compiling. States and samplers keep their order, so when
// a state is listed twice the later value is applied last. The line numbers say where each code
// block starts, so that Build can number the shader source after the file.
struct PassSource {
  unsigned index = 0;
  std::vector<std::pair<RenderState, std::uint32_t>> states;
  std::vector<std::tuple<int, SamplerState, std::uint32_t>> samplers;
  std::string vertex, fragment;
  int vertexLine = 1, fragmentLine = 1;
};

struct TechniqueSource {
  std::string name;
  std::vector<PassSource> passes;
};

// Everything Parse extracts. The common code is put in front of the vertex and the fragment code
// of each pass, and the texture list gives Build the unit for every sampler uniform.
struct FileSource {
  std::string common;
  int commonLine = 1;
  std::vector<std::pair<std::string, int>> textures;  // sampler name, unit
  std::vector<TechniqueSource> techniques;
};

// Strips blanks at both ends. Including "\r" lets text with CRLF line ends parse like text with
// plain newlines, and a line of blanks alone comes back empty.
std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Reads the text line by line, with the first word of a line choosing its meaning. tech and pass
// point at the technique and pass being filled, and a null pointer means that none is open yet.
// Stops at the first error, written as origin:line: reason; out may then be partly filled.
bool Parse(std::string_view text, const std::string& origin, FileSource* out, std::string* error) {
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  TechniqueSource* tech = nullptr;
  PassSource* pass = nullptr;
  auto fail = [&](const std::string& what) {
    *error = origin + ":" + std::to_string(lineNo) + ": " + what;
    return false;
  };
  // Reads a code block up to a line "end"; returns false at the end of the text.
  auto readBlock = [&](std::string* code, int* firstLine) {
    *firstLine = lineNo + 1;
    std::string l;
    while (std::getline(in, l)) {
      ++lineNo;
      // Only a line that holds nothing but "end" closes the block; the word inside a longer line
      // of code is kept as code.
      if (Trim(l) == "end") return true;
      *code += l;
      *code += '\n';
    }
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = Trim(line);
    // Comment lines are skipped only between blocks. readBlock consumes code lines itself, so
    // preprocessor lines such as #define reach the shader.
    if (t.empty() || t[0] == '#') continue;
    std::istringstream words(t);
    std::string key;
    words >> key;
    if (key == "technique") {
      std::string name;
      words >> name;
      if (name.empty()) return fail("technique without a name");
      out->techniques.push_back({name, {}});
      // Points into the vector and goes stale when the next technique is added, which is why it is
      // taken afresh after every push_back.
      tech = &out->techniques.back();
      // Closes the previous technique's pass, so a state or sampler line before the new
      // technique's first pass is an error and does not land in the old one.
      pass = nullptr;
    } else if (key == "texture") {
      std::string name;
      // Stays -1 when the line ends after the name, which the range check below then rejects.
      int unit = -1;
      words >> name >> unit;
      if (name.empty() || unit < 0 || unit >= kTextureUnits) return fail("texture needs a name and a unit 0..7");
      out->textures.emplace_back(name, unit);
    } else if (key == "common") {
      if (!readBlock(&out->common, &out->commonLine)) return fail("common block without end");
    } else if (key == "pass") {
      if (tech == nullptr) return fail("pass outside a technique");
      long index = -1;
      words >> index;
      // The number must equal the count of passes so far: after passes 0 and 1 only 2 is accepted.
      // This keeps the written number equal to the index that BeginPass uses.
      if (index < 0 || static_cast<std::size_t>(index) != tech->passes.size())
        return fail("passes are numbered 0, 1, 2, ... in order");
      tech->passes.push_back({});
      pass = &tech->passes.back();
      pass->index = static_cast<unsigned>(index);
    } else if (key == "state") {
      if (pass == nullptr) return fail("state outside a pass");
      std::string name, value;
      words >> name >> value;
      auto it = std::find_if(std::begin(kStateNames), std::end(kStateNames),
                             [&](const auto& p) { return name == p.first; });
      if (it == std::end(kStateNames)) return fail("unknown state " + name);
      std::uint32_t v = 0;
      if (!ParseValue(it->second, value, &v)) return fail("bad value " + value + " for " + name);
      pass->states.emplace_back(it->second, v);
    } else if (key == "sampler") {
      if (pass == nullptr) return fail("sampler outside a pass");
      int unit = -1;
      std::string filter, address;
      words >> unit >> filter >> address;
      if (unit < 0 || unit >= kTextureUnits) return fail("sampler unit must be 0..7");
      // Zero marks an unrecognised word, so the filter constants must be nonzero for this check to
      // work; the address constants below rely on the same rule.
      std::uint32_t f = 0;
      if (filter == "Linear") f = FilterLinear;
      if (filter == "Point") f = FilterPoint;
      if (f == 0) return fail("sampler filter must be Point or Linear");
      // One filter word sets both minification and magnification.
      pass->samplers.emplace_back(unit, SamplerState::MinFilter, f);
      pass->samplers.emplace_back(unit, SamplerState::MagFilter, f);
      // The address mode is optional. Without it the pass adds no address entries, so Begin does
      // not save the unit's address modes and BeginPass leaves them as they are.
      if (!address.empty()) {
        std::uint32_t a = 0;
        if (address == "Wrap") a = AddressWrap;
        if (address == "Clamp") a = AddressClamp;
        if (address == "Mirror") a = AddressMirror;
        if (a == 0) return fail("sampler address must be Wrap, Clamp or Mirror");
        pass->samplers.emplace_back(unit, SamplerState::AddressU, a);
        pass->samplers.emplace_back(unit, SamplerState::AddressV, a);
      }
    } else if (key == "vertex" || key == "fragment") {
      if (pass == nullptr) return fail(key + " outside a pass");
      bool vertex = key == "vertex";
      if (!readBlock(vertex ? &pass->vertex : &pass->fragment, vertex ? &pass->vertexLine : &pass->fragmentLine))
        return fail(key + " block without end");
    } else {
      return fail("unknown line: " + t);
    }
  }
  // These checks need the complete text, since a technique's passes and code blocks may come on
  // any later line. Their errors therefore carry the number of the last line read.
  if (out->techniques.empty()) return fail("no technique");
  for (const auto& te : out->techniques) {
    if (te.passes.empty()) return fail("technique " + te.name + " has no pass");
    for (const auto& p : te.passes)
      if (Trim(p.vertex).empty() || Trim(p.fragment).empty())
        return fail("pass " + std::to_string(p.index) + " of " + te.name + " needs vertex and fragment code");
  }
  return true;
}

// A uniform's value on the CPU side, shared by all passes that use its name. Just one of floats
// and ints is filled, chosen by isInt, and it holds components * elements entries: a vec4 array of
// 3 has 12 floats. The shared pointer keeps a set texture alive as long as the parameter refers to
// it.
struct Parameter {
  std::string name;
  GLenum type = 0;
  int components = 1;  // per element
  int elements = 1;
  bool isInt = false;
  bool isSampler = false;
  int unit = -1;
  std::vector<float> floats;
  std::vector<int> ints;
  std::shared_ptr<Texture> texture;
  // Tells a parameter set to no texture from one never set; ApplyTextures leaves the unit of the
  // latter alone.
  bool textureSet = false;
  bool texturePending = false;  // set since the last commit
  unsigned version = 1;
};

// Derives the storage layout from the GL type. Upload later picks the glUniform call from
// components alone, so 9 and 16 also serve as the marks for mat3 and mat4. Bools are stored as
// ints because GL accepts them through the integer calls.
void Shape(GLenum type, Parameter* p) {
  switch (type) {
    case GL_FLOAT: p->components = 1; break;
    case GL_FLOAT_VEC2: p->components = 2; break;
    case GL_FLOAT_VEC3: p->components = 3; break;
    case GL_FLOAT_VEC4: p->components = 4; break;
    case GL_FLOAT_MAT4: p->components = 16; break;
    case GL_FLOAT_MAT3: p->components = 9; break;
    case GL_INT: case GL_BOOL: p->components = 1; p->isInt = true; break;
    case GL_INT_VEC2: case GL_BOOL_VEC2: p->components = 2; p->isInt = true; break;
    case GL_INT_VEC3: case GL_BOOL_VEC3: p->components = 3; p->isInt = true; break;
    case GL_INT_VEC4: case GL_BOOL_VEC4: p->components = 4; p->isInt = true; break;
    case GL_SAMPLER_2D: p->components = 1; p->isInt = true; p->isSampler = true; break;
    default: p->components = 1; break;
  }
}

// A pass ready to run. The device is given the address of program, so the vector holding the
// passes must not grow or move while the pass is active; after Build it no longer changes.
struct CompiledPass {
  PassProgram program;
  std::vector<std::pair<RenderState, std::uint32_t>> states;
  std::vector<std::tuple<int, SamplerState, std::uint32_t>> samplers;
  // Parallel to Impl::params, as is uploaded; both are sized at the end of Build, once the
  // parameter list is complete.
  std::vector<int> locations;         // by parameter index, -1 when the program lacks it
  std::vector<unsigned> uploaded;     // parameter version last uploaded
};

// Lets parameter lookups by string_view find names without making a string.
struct NameHash {
  using is_transparent = void;
  // The standard guarantees equal hashes for a string and a string_view with the same characters,
  // so stored keys and lookups agree.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct CompiledTechnique {
  std::string name;
  std::vector<CompiledPass> passes;
};

}  // namespace

// State behind Effect. byName holds indexes into params and not pointers, because params
// reallocates while Build adds to it. When valid is false techniques is empty, so code that
// indexes it has to check valid first.
struct Effect::Impl {
  Device* device = nullptr;
  // Expires with the device, which tells the destructor whether the raw device pointer may still
  // be used.
  std::weak_ptr<Device*> deviceAlive;
  std::string name;
  bool valid = false;
  std::vector<CompiledTechnique> techniques;
  std::vector<Parameter> params;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName;
  int technique = 0;
  bool begun = false;
  int activePass = -1;
  PassProgram emptyPass;  // program 0: draws while it is active are skipped
  std::vector<std::pair<RenderState, std::uint32_t>> savedStates;
  std::vector<std::tuple<int, SamplerState, std::uint32_t>> savedSamplers;
  bool texturesDirty = false;

  Parameter* Find(std::string_view n) {
    auto it = byName.find(n);
    return it == byName.end() ? nullptr : &params[static_cast<std::size_t>(it->second)];
  }
  void Upload(CompiledPass& pass, bool all);
  void ApplyTextures(bool all);
  bool Build(const FileSource& src, std::string* errors);
};

// Sends parameter values to the GL program currently in use, so the caller must select the pass's
// program first. GL keeps uniform values per program, hence each pass remembers the version it
// last sent. If a value is at version 3 and this pass sent version 2, it goes up now, while
// another pass catches up when it runs itself.
void Effect::Impl::Upload(CompiledPass& pass, bool all) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    int loc = pass.locations[i];
    Parameter& p = params[i];
    // Samplers are skipped because their value is a texture unit, fixed once in Build.
    if (loc < 0 || p.isSampler) continue;
    if (!all && pass.uploaded[i] == p.version) continue;
    pass.uploaded[i] = p.version;
    // Counts array elements, not floats: for a mat4 array of 3, n is 3 and GL reads 48 floats.
    GLsizei n = p.elements;
    if (p.isInt) {
      const int* v = p.ints.data();
      switch (p.components) {
        case 1: glUniform1iv(loc, n, v); break;
        case 2: glUniform2iv(loc, n, v); break;
        case 3: glUniform3iv(loc, n, v); break;
        default: glUniform4iv(loc, n, v); break;
      }
    } else {
      const float* v = p.floats.data();
      switch (p.components) {
        case 1: glUniform1fv(loc, n, v); break;
        case 2: glUniform2fv(loc, n, v); break;
        case 3: glUniform3fv(loc, n, v); break;
        case 4: glUniform4fv(loc, n, v); break;
        // GL_FALSE asks for no transposition, so the floats reach GL in the order in which they
        // were set.
        case 9: glUniformMatrix3fv(loc, n, GL_FALSE, v); break;
        default: glUniformMatrix4fv(loc, n, GL_FALSE, v); break;
      }
    }
  }
}

// Binds textures to the units given by the texture lines. With all set, every sampler parameter
// that has been set is bound again; otherwise only those changed since the last call are, and the
// dirty flag saves the walk when there are none.
void Effect::Impl::ApplyTextures(bool all) {
  if (!all && !texturesDirty) return;
  for (Parameter& p : params)
    if (p.isSampler && p.unit >= 0 && p.textureSet && (all || p.texturePending)) {
      device->SetTexture(p.unit, p.texture.get());
      p.texturePending = false;
    }
  texturesDirty = false;
}

// Works in three steps: compile every pass, collect the parameters from all the programs, then
// look up each parameter in each program. Returns false after deleting the programs and clearing
// techniques, so a failed effect keeps nothing half built.
bool Effect::Impl::Build(const FileSource& src, std::string* errors) {
  std::string log;
  for (const auto& ts : src.techniques) {
    CompiledTechnique ct;
    ct.name = ts.name;
    for (const auto& ps : ts.passes) {
      CompiledPass cp;
      cp.states = ps.states;
      cp.samplers = ps.samplers;
      // The common block comes first, numbered from its own line in the file.
      std::string common = "#line " + std::to_string(src.commonLine) + "\n" + src.common;
      // A second #line directive is needed after the common code, whose length would otherwise
      // shift the line numbers in compile errors for this block.
      std::string vs = common + "#line " + std::to_string(ps.vertexLine) + "\n" + ps.vertex;
      std::string fs = common + "#line " + std::to_string(ps.fragmentLine) + "\n" + ps.fragment;
      std::string passLog;
      // A pass that turns the alpha test off never needs it in its program.
      const bool alphaTestOff = std::any_of(ps.states.begin(), ps.states.end(), [](const auto& st) {
        return st.first == RenderState::AlphaTestEnable && st.second == 0;
      });
      cp.program.program = device->BuildProgram(vs, fs, &passLog, 1, 1, !alphaTestOff);
      cp.program.effectName = name;
      if (cp.program.program == 0) {
        // Goes on to the next pass, so one run reports the errors of all passes. The text added
        // here is never empty even when passLog is, which lets the check below treat a non-empty
        // log as failure.
        log += ts.name + " pass " + std::to_string(ps.index) + ": " + passLog;
      }
      ct.passes.push_back(std::move(cp));
    }
    techniques.push_back(std::move(ct));
  }
  if (!log.empty()) {
    if (errors != nullptr) *errors = log;
    for (auto& t : techniques)
      for (auto& p : t.passes) device->DeleteProgram(p.program.program);
    techniques.clear();
    return false;
  }
  // Parameters: the union of every program's active uniforms.
  for (auto& t : techniques) {
    for (auto& p : t.passes) {
      GLint count = 0;
      glGetProgramiv(p.program.program, GL_ACTIVE_UNIFORMS, &count);
      for (GLint u = 0; u < count; ++u) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.program.program, static_cast<GLuint>(u), sizeof buf, &len, &size, &type, buf);
        std::string n(buf, static_cast<std::size_t>(len));
        // GL reports an array under the name of its first element, so "lights[0]" becomes
        // "lights", the name callers use.
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
        // Built-in uniforms and those with the pellory_ prefix do not become parameters, so the
        // setters return false for them.
        if (n.rfind("pellory_", 0) == 0 || n.rfind("gl_", 0) == 0) continue;
        // A pass may read fewer elements of an array than another (its compiler then reports the
        // array that much shorter): the parameter holds as many as the longest.
        if (auto known = byName.find(n); known != byName.end()) {
          Parameter& seen = params[static_cast<std::size_t>(known->second)];
          const int elements = std::max(1, static_cast<int>(size));
          if (elements > seen.elements) {
            seen.elements = elements;
            const std::size_t total = static_cast<std::size_t>(seen.components * elements);
            // Growing keeps the elements already there and fills the new ones with zero.
            if (seen.isInt) seen.ints.resize(total, 0); else seen.floats.resize(total, 0.0f);
          }
          continue;
        }
        Parameter param;
        param.name = n;
        param.type = type;
        Shape(type, &param);
        param.elements = std::max(1, static_cast<int>(size));
        std::size_t total = static_cast<std::size_t>(param.components * param.elements);
        if (param.isInt) param.ints.assign(total, 0); else param.floats.assign(total, 0.0f);
        // Matches the uniform with its texture line. A sampler without one keeps unit -1 and makes
        // the build fail further down.
        for (const auto& [texName, unit] : src.textures)
          if (texName == n) param.unit = unit;
        // Must come before the push_back: the size at this point is the index the new parameter
        // will get.
        byName[n] = static_cast<int>(params.size());
        params.push_back(std::move(param));
      }
    }
  }
  // A separate loop, since a later program can still add parameters and both tables need one entry
  // for each. Parameter versions start at 1 and uploaded at 0, so a pass sends every non-sampler
  // parameter its program has on its first run, zeros included.
  for (auto& t : techniques) {
    for (auto& p : t.passes) {
      p.locations.assign(params.size(), -1);
      p.uploaded.assign(params.size(), 0);
      // glUniform1i below writes to the program in use, so each program is selected before its
      // sampler units are set.
      device->UseProgram(p.program.program);
      for (std::size_t i = 0; i < params.size(); ++i) {
        p.locations[i] = glGetUniformLocation(p.program.program, params[i].name.c_str());
        // An undeclared sampler gets unit 0 here only for the moment; the check after this loop
        // rejects the effect.
        if (params[i].isSampler && p.locations[i] >= 0) glUniform1i(p.locations[i], std::max(0, params[i].unit));
      }
    }
  }
  device->UseProgram(0);
  for (const auto& p : params)
    if (p.isSampler && p.unit < 0) {
      if (errors != nullptr) *errors = "sampler " + p.name + " has no texture line (texture " + p.name + " <unit>)";
      for (auto& t : techniques)
        for (auto& pp : t.passes) device->DeleteProgram(pp.program.program);
      techniques.clear();
      params.clear();
      byName.clear();
      return false;
    }
  return true;
}

Effect::Effect() : impl_(std::make_unique<Impl>()) {}

// The device may still hold a pointer to one of this effect's pass programs. It has to be taken
// back before the memory goes, but only while the device itself exists.
Effect::~Effect() {
  Impl& d = *impl_;
  bool deviceAlive = !d.deviceAlive.expired();
  PassProgram* current = deviceAlive ? d.device->GetPassProgram() : nullptr;
  if (current == &d.emptyPass) d.device->SetPassProgram(nullptr);
  for (auto& t : d.techniques)
    for (auto& p : t.passes) {
      if (current == &p.program) d.device->SetPassProgram(nullptr);
      if (p.program.program != 0) glDeleteProgram(p.program.program);
    }
}

// Also the starting point for FromText, which fills in the same object. valid stays false, so
// BeginPass selects emptyPass, which carries the effect's name.
std::unique_ptr<Effect> Effect::Empty(Device& device, const std::string& name) {
  std::unique_ptr<Effect> e(new Effect());
  e->impl_->device = &device;
  e->impl_->deviceAlive = device.Liveness();
  e->impl_->name = name;
  e->impl_->emptyPass.effectName = name;
  return e;
}

// Runs the parser alone, so the shader code is checked for being there but is not compiled.
bool Effect::CheckText(std::string_view text, const std::string& origin, std::string* errors) {
  FileSource src;
  std::string error;
  if (Parse(text, origin, &src, &error)) return true;
  if (errors != nullptr) *errors = error;
  return false;
}

// Never returns null: after an error the caller gets the effect without programs and can tell by
// Valid. Parse errors already contain the origin and line, while build errors get the origin put
// in front here.
std::unique_ptr<Effect> Effect::FromText(Device& device, std::string_view text, const std::string& name,
                                         const std::string& origin, std::string* errors) {
  auto e = Empty(device, name);
  FileSource src;
  std::string error;
  if (!Parse(text, origin, &src, &error)) {
    if (errors != nullptr) *errors = error;
    return e;
  }
  std::string buildErrors;
  if (!e->impl_->Build(src, &buildErrors)) {
    if (errors != nullptr) *errors = origin + ": " + buildErrors;
    return e;
  }
  // Set last, so valid implies at least one technique, each with at least one pass and every
  // program built.
  e->impl_->valid = true;
  return e;
}

std::unique_ptr<Effect> Effect::Load(Device& device, std::string_view path, const std::string& name,
                                     std::string* errors) {
  std::string text;
  const os::ReadFileResult read = os::ReadFile(path, text);
  if (read != os::ReadFileResult::Ok) {
    // Only a file that cannot be opened is reported as missing; other read failures show up in
    // errors alone.
    if (read == os::ReadFileResult::CannotOpen) os::ReportMissingFile(path);
    if (errors != nullptr) *errors = std::string(path) + ": " + os::ReadFileErrorText(read);
    return Empty(device, name);
  }
  return FromText(device, text, name, std::string(path), errors);
}

bool Effect::Valid() const { return impl_->valid; }
const std::string& Effect::Name() const { return impl_->name; }

// An unknown name leaves the current technique selected. Index 0, the first technique in the text,
// applies until a call succeeds.
bool Effect::SetTechnique(std::string_view name) {
  Impl& d = *impl_;
  for (std::size_t i = 0; i < d.techniques.size(); ++i)
    if (d.techniques[i].name == name) {
      d.technique = static_cast<int>(i);
      return true;
    }
  return false;
}

// Saves the present value of each state that any pass of the technique sets, before a pass can
// change it. An effect without programs reports 0 passes and still returns true, so a caller's
// loop over the passes simply does nothing.
bool Effect::Begin(unsigned* passCount, unsigned /*flags*/) {
  Impl& d = *impl_;
  d.savedStates.clear();
  d.savedSamplers.clear();
  if (!d.valid) {
    if (passCount != nullptr) *passCount = 0;
    d.begun = true;
    return true;
  }
  const CompiledTechnique& t = d.techniques[static_cast<std::size_t>(d.technique)];
  if (passCount != nullptr) *passCount = static_cast<unsigned>(t.passes.size());
  for (const auto& p : t.passes) {
    for (const auto& entry : p.states) {
      const auto state = entry.first;
      // Each state is saved once: if passes 0 and 1 both set ZEnable, there is one entry and End
      // restores it once.
      if (std::none_of(d.savedStates.begin(), d.savedStates.end(), [&](const auto& s) { return s.first == state; }))
        d.savedStates.emplace_back(state, d.device->GetRenderState(state));
    }
    for (const auto& entry : p.samplers) {
      const auto unit = std::get<0>(entry);
      const auto state = std::get<1>(entry);
      bool have = std::any_of(d.savedSamplers.begin(), d.savedSamplers.end(), [&](const auto& s) {
        return std::get<0>(s) == unit && std::get<1>(s) == state;
      });
      if (!have) d.savedSamplers.emplace_back(unit, state, d.device->GetSamplerState(unit, state));
    }
  }
  d.begun = true;
  return true;
}

// Makes a pass current. Without programs it installs emptyPass and returns true; for a pass number
// past the end of a valid effect it installs emptyPass too but returns false.
bool Effect::BeginPass(unsigned pass) {
  Impl& d = *impl_;
  if (!d.valid || d.techniques[static_cast<std::size_t>(d.technique)].passes.size() <= pass) {
    d.activePass = -1;
    d.device->SetPassProgram(&d.emptyPass);
    return d.valid ? false : true;
  }
  CompiledPass& p = d.techniques[static_cast<std::size_t>(d.technique)].passes[pass];
  d.activePass = static_cast<int>(pass);
  for (const auto& [state, value] : p.states) d.device->SetRenderState(state, value);
  for (const auto& [unit, state, value] : p.samplers) d.device->SetSamplerState(unit, state, value);
  d.device->SetPassProgram(&p.program);
  // Has to come before Upload, which writes into whichever program is in use.
  d.device->UseProgram(p.program.program);
  // Uniform values live in the pass's program: only what changed since it last ran goes up.
  d.Upload(p, false);
  // Binds all set textures, not just changed ones, because other code may have used the same units
  // since this effect last ran.
  d.ApplyTextures(true);
  return true;
}

// Sends parameters changed after BeginPass, so it belongs before the draw. Outside a pass it does
// nothing and loses nothing: the versions still differ, and the next BeginPass sends the values.
void Effect::CommitChanges() {
  Impl& d = *impl_;
  if (!d.valid || d.activePass < 0) return;
  CompiledPass& p = d.techniques[static_cast<std::size_t>(d.technique)].passes[static_cast<std::size_t>(d.activePass)];
  d.device->UseProgram(p.program.program);
  d.Upload(p, false);
  d.ApplyTextures(false);
}

void Effect::EndPass() {
  Impl& d = *impl_;
  d.activePass = -1;
  d.device->SetPassProgram(nullptr);
}

// Restores what Begin saved and clears the lists, so a second call restores nothing.
void Effect::End() {
  Impl& d = *impl_;
  // Ends a pass the caller left open. The second test is needed because activePass is -1 while
  // emptyPass is installed.
  if (d.activePass >= 0 || d.device->GetPassProgram() == &d.emptyPass) EndPass();
  for (const auto& [state, value] : d.savedStates) d.device->SetRenderState(state, value);
  for (const auto& [unit, state, value] : d.savedSamplers) d.device->SetSamplerState(unit, state, value);
  d.savedStates.clear();
  d.savedSamplers.clear();
  d.begun = false;
}

bool Effect::HasParameter(std::string_view name) const { return impl_->Find(name) != nullptr; }

// Copies as many values as fit and ignores the rest; with fewer values the remaining ones keep
// their contents. Four floats for a vec3 store the first three, and 16 floats for a mat4 array of
// 3 set only its first matrix. The version rises only on a real change, so setting the same value
// again costs no upload.
bool Effect::SetFloatArray(std::string_view name, const float* values, int count) {
  Parameter* p = impl_->Find(name);
  if (p == nullptr || p->isSampler || values == nullptr || count < 0) return false;
  bool changed = false;
  if (p->isInt) {
    std::size_t n = std::min(p->ints.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
      // Integer parameters drop the fraction, so 2.9 is stored as 2.
      const int v = static_cast<int>(values[i]);
      changed = changed || p->ints[i] != v;
      p->ints[i] = v;
    }
  } else {
    std::size_t n = std::min(p->floats.size(), static_cast<std::size_t>(count));
    // Bitwise, so that -0.0 and NaN payloads count as changes too.
    changed = std::memcmp(p->floats.data(), values, n * sizeof(float)) != 0;
    if (changed) std::copy(values, values + n, p->floats.begin());
  }
  if (changed) ++p->version;
  return true;
}

bool Effect::SetMatrix(std::string_view name, const Matrix& m) { return SetFloatArray(name, m.Data(), 16); }

bool Effect::SetVector(std::string_view name, const Vec4& v) {
  const float f[4] = {v.x, v.y, v.z, v.w};
  return SetFloatArray(name, f, 4);
}

bool Effect::SetFloat(std::string_view name, float f) { return SetFloatArray(name, &f, 1); }

bool Effect::SetInt(std::string_view name, int i) {
  Parameter* p = impl_->Find(name);
  if (p == nullptr || p->isSampler) return false;
  // Index 0 exists for every parameter, as components and elements are both at least 1. Only this
  // first component is compared and written.
  if (p->isInt ? p->ints[0] == i : p->floats[0] == static_cast<float>(i)) return true;
  if (p->isInt) p->ints[0] = i; else p->floats[0] = static_cast<float>(i);
  ++p->version;
  return true;
}

bool Effect::SetBool(std::string_view name, bool b) { return SetInt(name, b ? 1 : 0); }

bool Effect::SetTexture(std::string_view name, Texture* texture) {
  Parameter* p = impl_->Find(name);
  if (p == nullptr || !p->isSampler) return false;
  // Setting the same texture again does not mark it pending, so CommitChanges will not bind it
  // again. Testing textureSet as well lets a first call with null count as a change.
  if (p->textureSet && p->texture.get() == texture) return true;
  // The texture must already be owned by a shared_ptr, since shared_from_this throws otherwise.
  std::shared_ptr<Texture> t = texture != nullptr ? texture->shared_from_this() : nullptr;
  p->texture = std::move(t);
  p->textureSet = true;
  p->texturePending = true;
  impl_->texturesDirty = true;
  ++p->version;
  return true;
}

}  // namespace gfx
