/*
 * Draws a background of sky, water and cloud puffs into an image, using tasks that Create puts
 * into the caller's task list. DrawOffscreen resolves the frame's resources, renders the
 * environment image and steps the water; Draw runs it first if that has not happened since the
 * last Draw, then renders sky, water and puffs through the main camera. Both passes share one
 * parameter block, whose puff members SetParticleMembers switches before each pass. While the
 * sorted puffs are drawn they call back into BillboardFor and AddPuff, which collects their
 * triangles until DrawPuffs sends them in one call.
 */
#include "framework/clouds/CCloudScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CGameContext.h"
#include "framework/base/Log.h"
#include "framework/clouds/CCloudEmitter.h"
#include "framework/clouds/CCloudParticle.h"
#include "framework/clouds/CSky.h"
#include "framework/clouds/CWater.h"
#include "platform/gfx/Device.h"

using gfx::RenderState;

namespace {

constexpr float kPi = 3.14159265358979f;

// Create registers the resources under these names, ResolveFrame looks them up for each frame and
// ReleaseResources removes them, so a new resource needs a line in all three.
const char* const kParticleEffect = "CloudParticle";
const char* const kSkyEffect = "Sky";
const char* const kWaterEffect = "Water";
const char* const kHeight = "clouds_height";
const char* const kNormal = "clouds_normal";
const char* const kEnv = "clouds_env";
const char* const kPuff1 = "cloud_part_01";
const char* const kPuff2 = "cloud_part_02";
const char* const kPuffs = "clouds_puffs";
const char* const kSkyModel = "sky_sphere";

gfx::Vec3 Vec(const CScene03State& s, int first) {
  return {static_cast<float>(s.Get(first)), static_cast<float>(s.Get(first + 1)), static_cast<float>(s.Get(first + 2))};
}

void Copy3(double* out, const CScene03State& s, int first) {
  for (int i = 0; i < 3; ++i) out[i] = s.Get(first + i);
}

// Every task of the type in list order.
template <class F>
void ForEachOfType(CTaskManager* tasks, int typeId, F f) {
  if (tasks == nullptr) return;
  // Read once, so tasks that f appends are not visited in this walk. f must not remove tasks, or a
  // later index could lie past the end of the list.
  const int count = tasks->GetTaskCount();
  for (int i = 0; i < count; ++i) {
    Vantor::Task::ITask* t = tasks->GetTask(i);
    if (t->GetTypeId() == typeId) f(t);
  }
}

}  // namespace

// The block is created once and afterwards overwritten in place. The emitter holds the same
// pointer, so replacing the block instead would leave the emitter reading old values.
CCloudScene::CCloudScene() : params_(std::make_shared<CCloudParams>()) {
  std::fill(extra_.Data(), extra_.Data() + 16, 0.0f);  // stays zero: nothing reads it
}

CCloudScene::~CCloudScene() { state_.reset(); }

// Each manager is optional: a null one skips its own part, and the drawing code later copes with
// the resources that are absent.
void CCloudScene::Create(const CUpdateContext* ctx) {
  if (ctx == nullptr) return;
  if (ctx->taskManager != nullptr) {
    auto* emitterInfo = new CCloudEmitterCreateInfo();
    emitterInfo->c0 = {-5, 3, 20};
    emitterInfo->c1 = {5, 3, 20};
    emitterInfo->c2 = {5, 1, 20};
    emitterInfo->c3 = {-5, 1, 20};
    emitterInfo->params = params_;
    ctx->taskManager->AddTask(new CCloudEmitter(*emitterInfo));
    delete emitterInfo;
    ctx->taskManager->AddTask(new CSky(CSkyCreateInfo()));
    ctx->taskManager->AddTask(new CWater(CWaterCreateInfo()));
  }
  if (ctx->effectManager != nullptr) {
    ctx->effectManager->CreateEffect("materials\\Clouds_Particle.obj", kParticleEffect, 1);
    ctx->effectManager->CreateEffect("materials\\Clouds_Sky.obj", kSkyEffect, 1);
    ctx->effectManager->CreateEffect("materials\\Clouds_Water.obj", kWaterEffect, 1);
  }
  if (ctx->imageManager != nullptr) {
    // The settings may hold any size: a target is at least one pixel each way.
    int w = ctx->gameContext != nullptr ? ctx->gameContext->cloudTextureWidth : 256;
    int h = ctx->gameContext != nullptr ? ctx->gameContext->cloudTextureHeight : 256;
    w = std::max(1, w);
    h = std::max(1, h);
    ctx->imageManager->CreatePlane(w, h, kHeight, true);
    ctx->imageManager->CreatePlane(w, h, kNormal, true);
    ctx->imageManager->CreatePlane(w, h, kEnv, false);
    ctx->imageManager->CreateFromFile("images\\cloud_parts_01.png", kPuff1);
    ctx->imageManager->CreateFromFile("images\\cloud_parts_02.png", kPuff2);
    // The two puff images side by side in one plane (filled when first drawn): the puffs of a
    // pass then read one texture (a choice between two costs the renderer both reads).
    const auto width = [](Vantor::CImage* i) { return i != nullptr && i->GetTexture() != nullptr ? i->GetWidth() : 0; };
    const auto height = [](Vantor::CImage* i) { return i != nullptr && i->GetTexture() != nullptr ? i->GetHeight() : 0; };
    Vantor::CImage* first = ctx->imageManager->GetImage(kPuff1);
    Vantor::CImage* second = ctx->imageManager->GetImage(kPuff2);
    // Images 256 and 128 wide, 256 and 100 high, give a plane of 384 by 256. With no usable image
    // the width is 0 and no plane is made; ResolveFrame then does not ask for one either.
    if (width(first) + width(second) > 0)
      ctx->imageManager->CreatePlane(width(first) + width(second), std::max(height(first), height(second)), kPuffs,
                                     false);
    // The new plane does not hold the images yet, so the next FillPuffPlane must draw them even if
    // an earlier plane was filled.
    puffPlaneFilled_ = false;
  }
  if (ctx->modelManager != nullptr) ctx->modelManager->CreateModel("models\\sky_sphere.x", kSkyModel);
}

// Spreads the flat state over the block and the camera. Entries 0 to 25 go to the block here, with
// the main pass's puff values in 0 to 4 and 8 to 10; 34 to 42 are eye, target and up vector, three
// entries each. Entries 26 to 33 are the environment pass's puff values, which DrawEnvironment
// fetches through SetParticleMembers.
void CCloudScene::SetParameters(const CScene03State& state) {
  state_.reset();
  // A copy is kept because SetParticleMembers reads from it during every later draw, when the
  // caller's state may be gone.
  state_ = std::make_unique<CScene03State>(state);
  CCloudParams& p = *params_;
  p.particleFogFar = state.Get(0);
  p.particleFogNear = state.Get(1);
  Copy3(p.particleFogColour, state, 2);
  p.cloudStepZ = state.Get(5);
  p.emissionProbability = state.Get(6);
  p.killDistance = state.Get(7);
  Copy3(p.particleShade, state, 8);
  Copy3(p.skyTop, state, 11);
  Copy3(p.skyBottom, state, 14);
  Copy3(p.skyHorizon, state, 17);
  p.waterFogNear = state.Get(20);
  p.waterFogFar = state.Get(21);
  Copy3(p.waterBase, state, 22);
  p.dropProbability = state.Get(25);
  eye_ = Vec(state, 34);
  at_ = Vec(state, 37);
  up_ = Vec(state, 40);
}

// The arguments are indices into the stored state, not values; shade and fogColour each name the
// first of three consecutive entries. Call it before a pass draws its puffs, since both the puffs
// and DrawPuffs read the block. Without a stored state the block keeps what it has.
void CCloudScene::SetParticleMembers(int shade, int fogColour, int fogFar, int fogNear) {
  if (state_ == nullptr) return;
  CCloudParams& p = *params_;
  Copy3(p.particleShade, *state_, shade);
  Copy3(p.particleFogColour, *state_, fogColour);
  p.particleFogFar = state_->Get(fogFar);
  p.particleFogNear = state_->Get(fogNear);
}

template <class T, class Lookup, class Usable>
T* CCloudScene::Find(const std::string& name, Lookup lookup, Usable usable) {
  // A name that failed once is not looked up again while it is in the set. ResolveFrame runs for
  // every frame, so without this check the same message would be written each time.
  if (missing_.count(name) != 0) return nullptr;
  T* found = lookup(name);
  // Present but unusable, such as an effect that is not loaded or an image without a texture,
  // counts the same as absent, so callers have only null to test for.
  if (found != nullptr && usable(found)) return found;
  missing_.insert(name);
  LogF(1, "failed:cloud background without %s (skipped)\n", name.c_str());
  std::fprintf(stderr, "Pellory: the cloud background has no usable \"%s\"; it is drawn without it\n", name.c_str());
  return nullptr;
}

void CCloudScene::ResolveFrame(const CDrawContext* ctx) {
  // Emptied first, so that a resource whose manager is null or whose lookup fails stays null
  // instead of keeping last frame's pointer.
  frame_ = CCloudFrame();
  frame_.device = ctx->device;
  if (ctx->effectManager != nullptr) {
    auto lookup = [&](const std::string& n) { return ctx->effectManager->GetEffect(n); };
    auto loaded = [](Vantor::CEffect* e) { return e->IsLoaded(); };
    frame_.particleEffect = Find<Vantor::CEffect>(kParticleEffect, lookup, loaded);
    frame_.skyEffect = Find<Vantor::CEffect>(kSkyEffect, lookup, loaded);
    frame_.waterEffect = Find<Vantor::CEffect>(kWaterEffect, lookup, loaded);
  }
  if (ctx->imageManager != nullptr) {
    auto lookup = [&](const std::string& n) { return ctx->imageManager->GetImage(n); };
    auto hasTexture = [](Vantor::CImage* i) { return i->GetTexture() != nullptr; };
    frame_.height = Find<Vantor::CImage>(kHeight, lookup, hasTexture);
    frame_.normal = Find<Vantor::CImage>(kNormal, lookup, hasTexture);
    frame_.env = Find<Vantor::CImage>(kEnv, lookup, hasTexture);
    frame_.puff1 = Find<Vantor::CImage>(kPuff1, lookup, hasTexture);
    frame_.puff2 = Find<Vantor::CImage>(kPuff2, lookup, hasTexture);
    // Asked for only when at least one puff image is usable; otherwise Create may have made no
    // plane, and its absence would be reported on top of the images'.
    if (frame_.puff1 != nullptr || frame_.puff2 != nullptr) frame_.puffs = Find<Vantor::CImage>(kPuffs, lookup, hasTexture);
  }
  if (ctx->modelManager != nullptr) {
    auto lookup = [&](const std::string& n) { return ctx->modelManager->GetModel(n); };
    auto hasMesh = [](Vantor::CModel* m) { return m->GetMesh() != nullptr; };
    frame_.skyModel = Find<Vantor::CModel>(kSkyModel, lookup, hasMesh);
  }
}

// Works out what all puffs of a pass have in common: the rotation towards the camera and the four
// lit corner colours. The result is kept in one slot, so the reference returned holds these values
// only until a call with another view or shade.
const CCloudBillboard& CCloudScene::BillboardFor(const gfx::Matrix& view) {
  CCloudBillboard& b = billboard_;
  const double* shade = params_->particleShade;
  // The shade is part of the key because SetParticleMembers changes it between passes; comparing
  // the view alone could return colours made from the wrong shade.
  if (b.view == view && b.shade[0] == shade[0] && b.shade[1] == shade[1] && b.shade[2] == shade[2]) return b;
  b.view = view;
  for (int i = 0; i < 3; ++i) b.shade[i] = shade[i];
  // The inverse view turns the flat square to face the camera. A view that cannot be inverted
  // gives no rotation.
  b.rotation = gfx::Inverse(view).value_or(gfx::Matrix::Identity());
  // The camera's position is removed, since each puff adds its own position after the rotation.
  b.rotation.m[3][0] = b.rotation.m[3][1] = b.rotation.m[3][2] = 0.0f;
  const float corners[4][2] = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  const gfx::Vec3 light = gfx::Normalize(gfx::Vec3{-1, 5, -1});
  for (int i = 0; i < 4; ++i) {
    // The corner normals lean outwards from the square's axis, so the light falls differently on
    // each corner and the flat puff looks rounded.
    const gfx::Vec3 n = gfx::Normalize(gfx::TransformNormal(gfx::Vec3{corners[i][0] / 2, corners[i][1] / 2, -1}, b.rotation));
    const double d = std::max(0.0f, gfx::Dot(n, light));
    unsigned c[3];
    for (int k = 0; k < 3; ++k) {
      // Blends from the shade colour at d = 0 to white at d = 1: with d = 0.5 and a shade of 0.5
      // the sum is 0.75, and 191.25 is cut to 191. The clamp below catches shades outside 0 to 1.
      const double v = std::trunc(255.0 * ((1.0 - d) * shade[k] + d));
      c[k] = static_cast<unsigned>(std::clamp(v, 0.0, 255.0));
    }
    b.colours[i] = gfx::MakeColour(255, c[0], c[1], c[2]);
  }
  return b;
}

// Draws the puffs in order of their depth in the given view, which matters because they are alpha
// blended. Each task goes on a heap with its view-space z as key and is then popped and drawn in
// turn. The view must be the one in ctx, or the order will not fit the picture.
void CCloudScene::DrawParticlesSorted(CTaskManager* tasks, const gfx::Matrix& view, CDrawContext* ctx) {
  heap_.clear();
  ForEachOfType(tasks, CloudTask::kParticle, [&](Vantor::Task::ITask* t) {
    auto* transparent = dynamic_cast<ITransparent*>(t);
    if (transparent == nullptr) return;
    const Vantor::Vec3d p = transparent->GetPosition();
    const gfx::Vec4 q = gfx::Transform(gfx::Vec3{static_cast<float>(p.x), static_cast<float>(p.y),
                                                 static_cast<float>(p.z)}, view);
    heap_.push_back({static_cast<double>(q.z / q.w), t});
    std::push_heap(heap_.begin(), heap_.end());
  });
  if (ctx->device != nullptr) {
    ctx->device->SetLightEnable(0, false);
    ctx->device->SetRenderState(RenderState::Lighting, 0);
    ctx->device->SetRenderState(RenderState::ZEnable, 0);
    ctx->device->SetRenderState(RenderState::ZWriteEnable, 0);
  }
  drawOrder_.clear();
  puffs_.clear();
  // While this is set, AddPuff only collects, so all Draw calls of the loop end up in one device
  // call below.
  batchingPuffs_ = true;
  while (!heap_.empty()) {
    // pop_heap moves the greatest entry, by the entry type's own comparison, to the back, from
    // where it is taken.
    std::pop_heap(heap_.begin(), heap_.end());
    Vantor::Task::ITask* t = heap_.back().task;
    heap_.pop_back();
    drawOrder_.push_back(t);
    t->Draw(ctx);
  }
  batchingPuffs_ = false;
  DrawPuffs(ctx);
}

void CCloudScene::FillPuffPlane() {
  Vantor::CImage* plane = frame_.puffs;
  if (plane == nullptr || frame_.device == nullptr) return;
  // The plane is filled once and again only after the device's reset count has changed. It must
  // run after ResolveFrame, which supplies the plane and both images.
  if (puffPlaneFilled_ && puffPlaneResets_ == frame_.device->ResetCount()) return;
  // A missing image leaves its half clear (its puffs are not drawn anyway).
  plane->Clear(0);
  // The first image's width is also where the second begins. AddPuff computes the same offset, so
  // the two must be changed together.
  const int w1 = frame_.puff1 != nullptr ? frame_.puff1->GetWidth() : 0;
  if (Vantor::CImage* first = frame_.puff1)
    plane->DrawImage(0, static_cast<float>(w1), 0, static_cast<float>(first->GetHeight()), first, 0, w1, 0,
                     first->GetHeight(), 1, 4, 1.0f);
  if (Vantor::CImage* second = frame_.puff2)
    plane->DrawImage(static_cast<float>(w1), static_cast<float>(w1 + second->GetWidth()), 0,
                     static_cast<float>(second->GetHeight()), second, 0, second->GetWidth(), 0, second->GetHeight(), 1,
                     4, 1.0f);
  puffPlaneFilled_ = true;
  puffPlaneResets_ = frame_.device->ResetCount();
}

// Takes four corners already placed in the world and appends them as two triangles, with texture
// coordinates moved from the single image to its part of the shared plane. Order of calls is kept,
// so puffs blend in the order in which DrawParticlesSorted drew them.
void CCloudScene::AddPuff(const CDrawContext* ctx, const gfx::VertexPositionColourTex (&corners)[4], int variant) {
  Vantor::CImage* atlas = frame_.puffs;
  Vantor::CImage* image = variant == 1 ? frame_.puff2 : frame_.puff1;
  if (atlas == nullptr || image == nullptr || atlas->GetWidth() <= 0 || atlas->GetHeight() <= 0) return;
  // The image's place in the plane of both: the first at the left, the second beside it.
  const float w = static_cast<float>(atlas->GetWidth()), h = static_cast<float>(atlas->GetHeight());
  // With images 256 and 128 wide the plane is 384 wide: for variant 1, left is 256 and su is 1/3,
  // so u = 0 becomes 0.667 and u = 1 becomes 1.
  const float left = variant == 1 && frame_.puff1 != nullptr ? static_cast<float>(frame_.puff1->GetWidth()) : 0.0f;
  const float su = static_cast<float>(image->GetWidth()) / w, sv = static_cast<float>(image->GetHeight()) / h;
  // The fan 0, 1, 2, 3 split along the diagonal from 0 to 2. DrawPuffs relies on exactly six
  // vertices per puff.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    gfx::VertexPositionColourTex v = corners[i];
    v.u = left / w + v.u * su;
    v.v *= sv;
    puffs_.push_back(v);
  }
  // Outside the sorted loop nothing would flush the list later, so a single puff is drawn at once.
  if (!batchingPuffs_) DrawPuffs(ctx);
}

// Sends the collected triangles to the device and empties the list. Every way out clears it, so
// puffs that could not be drawn do not turn up in the next pass.
void CCloudScene::DrawPuffs(const CDrawContext* ctx) {
  const std::size_t count = puffs_.size() / 6;
  if (count == 0 || ctx == nullptr || ctx->view == nullptr || ctx->projection == nullptr) {
    puffs_.clear();
    return;
  }
  gfx::Device* device = frame_.device;
  if (device == nullptr || frame_.particleEffect == nullptr || frame_.puffs == nullptr) {
    puffs_.clear();
    return;
  }
  gfx::Effect* effect = frame_.particleEffect->GetEffect();
  device->SetRenderState(RenderState::Lighting, 0);
  device->SetRenderState(RenderState::ZEnable, 1);
  // Depth is not written, so a puff does not cut out parts of puffs blended after it.
  device->SetRenderState(RenderState::ZWriteEnable, 0);
  device->SetRenderState(RenderState::StencilEnable, 0);
  device->SetRenderState(RenderState::AlphaTestEnable, 0);
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, gfx::BlendSrcAlpha);
  device->SetRenderState(RenderState::DestBlend, gfx::BlendInvSrcAlpha);
  device->SetRenderState(RenderState::FogEnable, 1);
  device->SetRenderState(RenderState::FogVertexMode, 3);  // linear
  device->SetSamplerState(0, gfx::SamplerState::MinFilter, gfx::FilterLinear);
  device->SetSamplerState(0, gfx::SamplerState::MagFilter, gfx::FilterLinear);
  device->SetTexture(0, frame_.puffs->GetTexture());
  if (effect->SetTechnique("TShader")) {
    const CCloudParams& params = *params_;
    unsigned passes = 0;
    effect->Begin(&passes, 0);
    effect->BeginPass(0);
    // No world matrix here: the particles have already moved their corners into the world, which
    // is what lets puffs of different places share one draw call.
    effect->SetMatrix("mWVP", *ctx->view * *ctx->projection);
    effect->SetMatrix("mWV", *ctx->view);
    effect->SetFloat("g_FogNear", static_cast<float>(params.particleFogNear));
    effect->SetFloat("g_FogFar", static_cast<float>(params.particleFogFar));
    effect->SetVector("g_FogCol", {static_cast<float>(params.particleFogColour[0]),
                                   static_cast<float>(params.particleFogColour[1]),
                                   static_cast<float>(params.particleFogColour[2]), 1.0f});
    effect->SetTexture("SrcTex", frame_.puffs->GetTexture());
    // Texture times vertex colour; the vertex colours carry the lighting worked out in
    // BillboardFor.
    device->SetStageState(0, gfx::StageState::ColourOp, gfx::OpModulate);
    device->SetStageState(0, gfx::StageState::ColourArg1, gfx::ArgDiffuse);
    device->SetStageState(0, gfx::StageState::ColourArg2, gfx::ArgTexture);
    effect->CommitChanges();
    // Two triangles per puff, so three puffs are 18 vertices and 6 triangles.
    device->DrawFromMemory(gfx::PrimitiveType::TriangleList, static_cast<int>(2 * count), puffs_.data(),
                           gfx::VertexFormat::PositionColourTex);
    effect->EndPass();
    effect->End();
  }
  device->SetRenderState(RenderState::FogEnable, 0);
  device->SetRenderState(RenderState::FogVertexMode, 3);
  puffs_.clear();
}

// Renders sky and puffs, without the water, into the environment image, seen from below the origin
// straight up along y. It needs a resolved frame and a non-null context and device, which
// DrawOffscreen ensures. It leaves its own target and transforms set; DrawOffscreen puts the
// target back.
void CCloudScene::DrawEnvironment(const CDrawContext* ctx) {
  gfx::Device* device = ctx->device;
  Vantor::CImage* env = frame_.env;
  if (env == nullptr) return;
  device->SetRenderTarget(env->GetSurface());
  device->Clear(gfx::ClearTarget, 0xFF000000, 1.0f, 0);
  device->SetRenderState(RenderState::ZEnable, 0);
  device->SetRenderState(RenderState::StencilEnable, 0);
  device->SetRenderState(RenderState::AlphaTestEnable, 0);
  const gfx::Matrix view = gfx::LookAtLH({0, -20, 0}, {0, 0, 0}, {0, 0, 1});
  const float aspect = env->GetHeight() > 0 ? static_cast<float>(env->GetWidth()) / env->GetHeight() : 1.0f;
  // atan2(20, 7.5) is about 1.21 radians, a field of view of some 69 degrees.
  const gfx::Matrix projection = gfx::PerspectiveFovLH(static_cast<float>(std::atan2(20.0, 7.5)), aspect, 0, 100);
  device->SetTransform(gfx::TransformKind::View, view);
  device->SetTransform(gfx::TransformKind::Projection, projection);
  CDrawContext envCtx = *ctx;
  // These point to locals, so envCtx must not be kept beyond this call.
  envCtx.view = &view;
  envCtx.projection = &projection;
  envCtx.cloudScene = this;
  // Shade from entry 28, fog colour from 31, far and near fog distances from 26 and 27. Draw
  // switches back to the main pass's entries.
  SetParticleMembers(28, 31, 26, 27);
  ForEachOfType(ctx->taskManager, CloudTask::kSky, [&](Vantor::Task::ITask* t) { t->Draw(&envCtx); });
  DrawParticlesSorted(ctx->taskManager, view, &envCtx);
}

void CCloudScene::DrawOffscreen(const CDrawContext* ctx) {
  if (ctx == nullptr || ctx->device == nullptr) return;
  gfx::Device* device = ctx->device;
  // Remembered before the environment pass changes it, so that the caller's target can be set
  // again at the end.
  const std::shared_ptr<gfx::Surface> previous = device->GetRenderTarget();
  ResolveFrame(ctx);
  FillPuffPlane();
  DrawEnvironment(ctx);
  CDrawContext copy = *ctx;
  copy.cloudScene = this;
  ForEachOfType(ctx->taskManager, CloudTask::kWater, [&](Vantor::Task::ITask* t) {
    auto* water = static_cast<CWater*>(t);
    // The extra steps are shared by all water tasks and used up by the first: with a count of 3 it
    // runs four steps in this call, and one in each later call.
    for (; waterWarmUp_ > 0; --waterWarmUp_) water->Simulate(&copy);
    water->Simulate(&copy);
  });
  if (previous != nullptr) device->SetRenderTarget(previous);
  // Tells the next Draw that frame and water are ready, so it does not step the water a second
  // time. The resources must not be released between the two calls, as Draw uses the resolved
  // pointers.
  offscreenDrawn_ = true;
}

void CCloudScene::Draw(const CDrawContext* ctx, Vantor::CImage* target) {
  if (ctx == nullptr || ctx->device == nullptr || target == nullptr || target->GetSurface() == nullptr) return;
  gfx::Device* device = ctx->device;
  if (!offscreenDrawn_) DrawOffscreen(ctx);  // which resolves the frame's resources
  offscreenDrawn_ = false;
  // The game's own aspect ratio wins when it is positive; otherwise the target's shape is used,
  // with the height held at 1 or more to avoid dividing by zero.
  const float aspect = ctx->gameContext != nullptr && ctx->gameContext->aspectRatio > 0
                           ? ctx->gameContext->aspectRatio
                           : static_cast<float>(target->GetWidth()) / std::max(1, target->GetHeight());
  view_ = gfx::LookAtLH(eye_, at_, up_);
  projection_ = gfx::PerspectiveFovLH(kPi / 4, aspect, 0, 100);
  CDrawContext copy = *ctx;
  // The pointers lead to members, not locals, but the next Draw overwrites their contents.
  copy.view = &view_;
  copy.projection = &projection_;
  copy.extraMatrix = &extra_;
  copy.eye = &eye_;
  copy.cloudScene = this;

  device->SetRenderTarget(target->GetSurface());
  device->Clear(gfx::ClearTarget, 0x00000000, 1.0f, 0);
  device->SetTransform(gfx::TransformKind::View, view_);
  device->SetTransform(gfx::TransformKind::Projection, projection_);
  // Needed even straight after SetParameters, because the environment pass has put its own shade
  // and fog into the shared block.
  SetParticleMembers(8, 2, 0, 1);
  ForEachOfType(ctx->taskManager, CloudTask::kSky, [&](Vantor::Task::ITask* t) { t->Draw(&copy); });
  ForEachOfType(ctx->taskManager, CloudTask::kWater,
                [&](Vantor::Task::ITask* t) { static_cast<CWater*>(t)->DrawSurface(&copy); });
  // The puffs come last, since they blend over the sky and water already in the target. The target
  // stays set on the device on return.
  DrawParticlesSorted(ctx->taskManager, view_, &copy);
}

// Removes by name what Create registered, manager by manager; the tasks stay in the caller's list.
void CCloudScene::ReleaseResources(const CUpdateContext* ctx) {
  if (ctx == nullptr) return;
  if (ctx->effectManager != nullptr) {
    ctx->effectManager->RemoveEffect(kParticleEffect);
    ctx->effectManager->RemoveEffect(kSkyEffect);
    ctx->effectManager->RemoveEffect(kWaterEffect);
  }
  if (ctx->imageManager != nullptr) {
    for (const char* name : {kHeight, kNormal, kEnv, kPuff1, kPuff2, kPuffs}) ctx->imageManager->RemoveImage(name);
  }
  if (ctx->modelManager != nullptr) ctx->modelManager->RemoveModel(kSkyModel);
  // The frame only borrows its pointers from the managers, so it is emptied together with them.
  frame_ = CCloudFrame();
}
