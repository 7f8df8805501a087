/*
 * Makes a device font from a stored description and can drop and remake it around a device reset.
 * The description outlives the font, so Restore needs no arguments; between CleanUp and Restore,
 * GetFont returns null.
 */
#include "engine/graphics/CFont.h"

#include <cstring>

#include "platform/gfx/Device.h"
#include "platform/os/DebugOutput.h"

namespace Vantor {
namespace {

gfx::Device* g_device = nullptr;
constexpr std::size_t kMaxFaceLength = 1024;

}  // namespace

void CFont::SetDevice(gfx::Device* device) { g_device = device; }

CFont::CFont(const CFontDesc& desc, const std::string& name)
    : desc_(std::make_unique<CFontDesc>(desc)), name_(name) {
  Create();
}

CFont::~CFont() { font_.reset(); }

void CFont::Create() {
  font_.reset();
  const char* face = desc_->GetFace();
  // A face of 1024 or more characters, a null face or a null device leaves font_ empty, and the
  // failure line below follows.
  if (face != nullptr && std::strlen(face) >= kMaxFaceLength) os::DebugOutput("failed:face name too long\n");
  else if (g_device != nullptr && face != nullptr)
    font_ = gfx::Font::Create(*g_device, desc_->height, desc_->width, 400, face);
  os::DebugOutput(font_ ? "succeed:D3DXCreateFont\n" : "failed:D3DXCreateFont\n");
}

void CFont::CleanUp() {
  font_.reset();
  os::DebugOutput("CleanUp font\n");
}

void CFont::Restore() {
  Create();
  os::DebugOutput("Restore font\n");
}

}  // namespace Vantor
