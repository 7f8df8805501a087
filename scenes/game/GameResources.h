#pragma once
// The game scene's named resources: every effect, render target, image, model and sound the
// scene, its objects, its drawing passes and its scripts look up by name. The scene registers
// them first of all at its start and removes them at its end; in between each name is
// registered exactly once.
#include <memory>
#include <span>

class CUpdateContext;
class CCloudScene;

namespace GameScene {

struct NamedFile {
  const char* name;
  const char* path;  // relative to the working directory
};
struct NamedPlane {
  const char* name;
  int width, height;
};

// The tables, in registration order.
std::span<const NamedFile> Effects();
std::span<const NamedPlane> RenderTargets();
std::span<const NamedFile> Textures();
std::span<const NamedFile> Models();
std::span<const NamedFile> Sounds();

// Registers every resource with the context's managers: effects (mode 1), render targets
// (ordinary format), textures, models, sounds, each in table order. A file that is missing is
// named on stderr by its loader; its name is registered all the same and its users draw nothing
// (or stay silent).
void LoadResources(const CUpdateContext* ctx);

// Removes every resource by name, in the order of LoadResources; then the cloud background (when
// given and there) releases its resources and is deleted, leaving the pointer null.
void ReleaseResources(const CUpdateContext* ctx, std::unique_ptr<CCloudScene>* cloudScene = nullptr);

}  // namespace GameScene
