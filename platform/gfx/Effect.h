#pragma once
// Effects: techniques of numbered passes, each pass a GLSL program with the render and sampler
// states it sets; parameters are the programs' uniforms, set by name and kept between draws.
// The file format is described in data/materials/README.md.
//
// Use: SetTechnique("TShader"); Begin (saves every state the technique's passes set);
// BeginPass(n); set parameters; CommitChanges; draw; EndPass; End (restores the saved states).
// While a pass is active the device draws with its program. An effect whose file is missing
// or broken exists without programs: its draws are skipped (one log line), nothing fails.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Math.h"

namespace gfx {

class Device;
class Texture;

class Effect {
public:
  // Reads and compiles the file (a program path). On failure the effect has no programs and
  // `errors` (when given) receives the reason with file line numbers.
  static std::unique_ptr<Effect> Load(Device& device, std::string_view path, const std::string& name,
                                      std::string* errors);
  // An effect without programs (the unknown-mode and failure case).
  static std::unique_ptr<Effect> Empty(Device& device, const std::string& name);
  // Parses effect text without compiling it (no device needed): true when it would build.
  static bool CheckText(std::string_view text, const std::string& origin, std::string* errors);
  // Parses and compiles effect text; `origin` names it in error messages.
  static std::unique_ptr<Effect> FromText(Device& device, std::string_view text, const std::string& name,
                                          const std::string& origin, std::string* errors);
  ~Effect();
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  bool Valid() const;  // compiled programs are present
  const std::string& Name() const;

  bool SetTechnique(std::string_view name);  // false when the file has no such technique
  bool Begin(unsigned* passCount, unsigned flags);
  bool BeginPass(unsigned pass);
  void CommitChanges();
  void EndPass();
  void End();

  // Parameters by uniform name (arrays by their name without "[0]"). False for an unknown
  // name. Values go to the first components of the uniform and are uploaded on BeginPass and
  // CommitChanges when they changed.
  bool HasParameter(std::string_view name) const;
  bool SetMatrix(std::string_view name, const Matrix& m);  // row-vector layout, as-is
  bool SetVector(std::string_view name, const Vec4& v);
  bool SetFloat(std::string_view name, float f);
  bool SetFloatArray(std::string_view name, const float* values, int count);
  bool SetInt(std::string_view name, int i);
  bool SetBool(std::string_view name, bool b);
  // Texture parameters are bound to the unit their file declares; a device-level texture set
  // on that unit later overrides it until the parameter changes.
  bool SetTexture(std::string_view name, Texture* texture);

private:
  Effect();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
