#pragma once
// A font description (width, height, face name) and the font made from it. Every image has one
// as its default font; the font manager keeps any others.
#include <memory>
#include <string>

#include "platform/gfx/Font.h"

namespace gfx {
class Device;
}

namespace Vantor {

class CFontDesc {
public:
  CFontDesc() = default;
  CFontDesc(int width, int height, const char* face) : width(width), height(height) { SetFace(face); }

  void SetFace(const char* face) {
    hasFace_ = face != nullptr;
    face_ = face != nullptr ? face : "";
  }
  const char* GetFace() const { return hasFace_ ? face_.c_str() : nullptr; }
  void Release() {
    face_.clear();
    hasFace_ = false;
  }

  int width = 0;   // average character width in pixels
  int height = 0;  // character cell height in pixels

private:
  std::string face_;
  bool hasFace_ = false;
};

class CFont {
public:
  static void SetDevice(gfx::Device* device);

  CFont(const CFontDesc& desc, const std::string& name);
  ~CFont();
  CFont(const CFont&) = delete;
  CFont& operator=(const CFont&) = delete;

  gfx::Font* GetFont() const { return font_.get(); }  // null after a clean-up or failure
  const std::string& GetName() const { return name_; }
  const CFontDesc& GetDesc() const { return *desc_; }

  void CleanUp();  // writes "CleanUp font\n" every time
  void Restore();  // writes "Restore font\n"

private:
  void Create();

  std::unique_ptr<CFontDesc> desc_;
  std::unique_ptr<gfx::Font> font_;
  std::string name_;
};

}  // namespace Vantor
