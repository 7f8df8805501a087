// Where the menu's layers hold content: every pixel the bars, their captions and pictures and the
// records board draw into the shadow, glare and blur-read layers lies inside the boxes found for
// it, with the camera turned as it is on the way between submenus.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/graphics/CEffect.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModel.h"
#include "engine/graphics/CModelManager.h"
#include "engine/task/CTaskManager.h"
#include "framework/base/CDrawContext.h"
#include "framework/base/CUpdateContext.h"
#include "framework/util/CMeshFont.h"
#include "platform/gfx/Device.h"
#include "scenes/menu/CMenu_Bar.h"
#include "scenes/menu/CMenu_Plate.h"
#include "scenes/menu/MenuLayerAreas.h"
#include "scenes/menu/MenuNames.h"
#include "scenes/menu/MenuPasses.h"
#include "support/GlContext.h"
#include "support/Pixels.h"

namespace {

// Comes to about 0.0295 (8.86779 / 400 = 0.02217, times 1.33) and goes into x, y and z alike, so
// bars and plates are scaled evenly.
constexpr float kScale = static_cast<float>(8.86779 / 400 * 1.33);
constexpr int kCentreMiddle = kMeshFontCenter | kMeshFontMiddle;

// Builds the device, the managers and the menu's resources without a running program or scene. A
// test puts bars and plates into the task manager, draws one part of them into a layer image, and
// compares the pixels read back with the boxes computed from the same tasks and the same view.
class MenuLayerAreasTest : public ::testing::Test {
protected:
  // The order matters: the image, model and effect classes get the device before their managers
  // exist, and the update context holds every manager before Menu::LoadResources receives it. A
  // failed ASSERT here makes gtest skip the test body but still run TearDown, where resetting an
  // empty pointer does nothing.
  void SetUp() override {
    ASSERT_TRUE(gl_.Ok()) << gl_.Error();
    device_ = gfx::Device::Create({640, 480, 0});
    ASSERT_NE(device_, nullptr);
    Vantor::CImage::SetDevice(device_.get());
    Vantor::CModel::SetDevice(device_.get());
    Vantor::CEffect::SetDevice(device_.get());
    images_ = std::make_unique<Vantor::CImageManager>();
    models_ = std::make_unique<Vantor::CModelManager>();
    effects_ = std::make_unique<Vantor::CEffectManager>();
    tasks_ = std::make_unique<CTaskManager>();
    images_->CreateBackBuffer("BackBuffer");
    images_->CreatePlane(640, 480, "Main", false);
    update_.device = device_.get();
    update_.imageManager = images_.get();
    update_.modelManager = models_.get();
    update_.effectManager = effects_.get();
    update_.taskManager = tasks_.get();
    Menu::LoadResources(&update_);
    effects_->CreateEffect("materials\\MeshFont.obj", "MeshFont", 1);
    font_ = std::make_unique<CMeshFont>(models_.get());
    // Half-way between two submenus: turned and moved off the axis.
    view_ = Menu::ViewFromCamera(gfx::RotationY(0.35f) * gfx::Translation(4.0f, 0.5f, 0.0f), 4.0f / 3.0f);
    // View comes first because vectors are rows here (a translation sits in m[3]). The area
    // functions take this product, while drawing takes the two matrices separately; both must
    // describe the same camera or the boxes would not fit the pixels.
    viewProjection_ = view_.view * view_.projection;
    draw_.device = device_.get();
    draw_.imageManager = images_.get();
    draw_.modelManager = models_.get();
    draw_.effectManager = effects_.get();
    draw_.taskManager = tasks_.get();
    draw_.meshFont = font_.get();
    // The draw context holds pointers into view_, not copies. A test that changed view_ would
    // change the drawing but not viewProjection_, which has to be multiplied anew.
    draw_.view = &view_.view;
    draw_.projection = &view_.projection;
  }

  // Tasks go first, while the font and the managers they were drawn with still exist. The static
  // device pointers are cleared only once the managers are gone, and the device itself is
  // destroyed later, with the fixture's members.
  void TearDown() override {
    tasks_.reset();
    font_.reset();
    effects_.reset();
    models_.reset();
    images_.reset();
    Vantor::CImage::SetDevice(nullptr);
    Vantor::CModel::SetDevice(nullptr);
    Vantor::CEffect::SetDevice(nullptr);
  }

  // Fills in both captions and the picture whatever the flags are, so bars made here differ only
  // in model, place, first caption and flags. The returned pointer lets a test select or hide the
  // bar after it was added.
  CMenu_Bar* AddBar(const char* model, float x, float y, const char* caption, int flags) {
    CMenu_BarCreateInfo info;
    info.visible = true;
    info.scale = {kScale, kScale, kScale};
    info.placement = gfx::Translation(x, y, 0.0f);
    info.model = model;
    info.flags = flags;
    info.caption1.text = caption;
    // With a picture the first caption drops to y = -2.05, below the picture's own position at y =
    // 0.3; without one it stays at the bar's centre.
    info.caption1.position = {0.0f, (flags & CMenu_BarCreateInfo::kPicture) != 0 ? -2.05f : 0.0f, -0.33f};
    info.caption1.alignment = kCentreMiddle;
    info.caption1.height = 0.62f;
    info.caption2.text = "left";
    info.caption2.position = {1.5f, 0.4f, -0.33f};
    info.caption2.alignment = kMeshFontLeft | kMeshFontTop;
    info.caption2.height = 0.3f;
    info.pictureImage = "hibiscus_illust_border";
    info.picturePosition = {0.0f, 0.3f, -0.3f};
    info.pictureQuad = {2.1, -2.1, -2.1, 2.1};
    info.pictureSource = {0, 256, 0, 256};
    auto* bar = new CMenu_Bar(info);
    tasks_->AddTask(bar);
    return bar;
  }

  void AddPlate(float x, float y) {
    CMenu_PlateCreateInfo info;
    info.visible = true;
    info.scale = {kScale, kScale, kScale};
    info.placement = gfx::Translation(x, y, 0.0f);
    info.model = "menu_plate";
    info.playCount = 1234;
    info.winCount = 999;
    tasks_->AddTask(new CMenu_Plate(info));
  }

  // Calls draw on every task in the manager's order, whatever its type, so the callback has to
  // pick the bars and plates out itself. The plane remains the render target afterwards.
  template <class F>
  void DrawInto(const char* plane, F draw) {
    Vantor::CImage* image = images_->GetImage(plane);
    // ExpectInside takes any channel above 0 as drawn, so the plane must start at zero in all
    // four, alpha included.
    image->Clear(gfx::Colour{0});
    device_->SetRenderTarget(image->GetSurface());
    for (int i = 0; i < tasks_->GetTaskCount(); ++i) draw(tasks_->GetTask(i));
  }

  // Every pixel of the plane that was drawn (any channel above 0) lies in one of the boxes.
  void ExpectInside(const char* plane, const LayerArea& area) {
    // An area marked whole makes no claim about boxes, so there would be nothing to hold the
    // pixels against.
    ASSERT_FALSE(area.whole);
    Vantor::CImage* image = images_->GetImage(plane);
    const testsupport::PixelView layer(*device_, *image->GetSurface());
    // Asking for the boxes at the plane's own size puts them in the same units as the loop below,
    // even where a layer is not 640 by 480.
    const std::vector<ImageBox> boxes = area.InPixels(layer.Width(), layer.Height(), 0);
    int drawn = 0;
    for (int y = 0; y < layer.Height(); ++y)
      for (int x = 0; x < layer.Width(); ++x) {
        const testsupport::Rgba p = layer.At(x, y);
        if (p.r == 0 && p.g == 0 && p.b == 0 && p.a == 0) continue;
        ++drawn;
        bool inside = false;
        // Boxes are half-open: one with x0 = 10 and x1 = 20 holds columns 10 to 19. They may
        // overlap, as lying in a single one is enough.
        for (const ImageBox& b : boxes) inside |= x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
        ASSERT_TRUE(inside) << plane << ": drawn pixel " << x << ", " << y << " outside every box";
      }
    // An empty layer would pass the loop without a single check, so at least 101 drawn pixels are
    // required.
    EXPECT_GT(drawn, 100) << plane;
  }

  // Members are destroyed in reverse order, so the GL context, declared first, outlives the device
  // and everything made with it.
  testsupport::GlContext gl_;
  std::unique_ptr<gfx::Device> device_;
  std::unique_ptr<Vantor::CImageManager> images_;
  std::unique_ptr<Vantor::CModelManager> models_;
  std::unique_ptr<Vantor::CEffectManager> effects_;
  std::unique_ptr<CMeshFont> font_;
  std::unique_ptr<CTaskManager> tasks_;
  Menu::MenuView view_;
  gfx::Matrix viewProjection_;
  CUpdateContext update_;
  CDrawContext draw_;
};

// Captions of both alignments, a picture bar and the records board: their silhouettes stay
// inside the shadow boxes; a hidden bar's caption adds no box.
TEST_F(MenuLayerAreasTest, TheShadowAreaHoldsCaptionsPicturesAndRecords) {
  using Info = CMenu_BarCreateInfo;
  AddBar("bar_mode", -1.0f, 2.6f, "2 Players", Info::kCaption1 | Info::kCaption2);
  AddBar("bar_flower", 4.0f, -0.5f, "Hibiscus (red)", Info::kCaption1 | Info::kPicture);
  AddPlate(-3.0f, -3.0f);
  // Only captions, pictures and records are drawn; the bodies of the bars stay out of this layer,
  // and so out of the comparison.
  DrawInto(Menu::kShadow0, [&](Vantor::Task::ITask* task) {
    if (auto* bar = dynamic_cast<CMenu_Bar*>(task)) {
      bar->DrawCaptions(&draw_);
      bar->DrawPicture(&draw_);
    } else if (auto* plate = dynamic_cast<CMenu_Plate*>(task)) {
      plate->DrawRecords(&draw_);
    }
  });
  const LayerArea area = Menu::ShadowArea(&draw_, viewProjection_, draw_);
  ExpectInside(Menu::kShadow0, area);

  // The bar is created visible and hidden afterwards, so an unchanged number of boxes shows that
  // visibility is read when the area is computed.
  AddBar("bar_mode", 0.0f, -5.0f, "Hidden", Info::kCaption1)->SetVisible(false);
  EXPECT_EQ(Menu::ShadowArea(&draw_, viewProjection_, draw_).boxes.size(), area.boxes.size());
}

// The glare of a selected bar (a resting one adds nothing), and the bars' faces where they read
// the blurred background.
TEST_F(MenuLayerAreasTest, TheGlareAndBlurReadAreasHoldTheBars) {
  using Info = CMenu_BarCreateInfo;
  AddBar("bar_mode", -1.0f, 2.6f, "1 Player", Info::kCaption1)->SetSelected(true);
  AddBar("bar_return", 1.0f, -4.6f, "Return", Info::kCaption1);
  // The updates run after the selection is set, so the glare is drawn and measured on bars that
  // have been updated in that state.
  for (int i = 0; i < 5; ++i) tasks_->Update(&update_);
  // DrawGlare is called on the resting bar too. Its place is far from the selected one (y = -4.6
  // against 2.6), so glare drawn there would fall outside the single box expected below.
  DrawInto(Menu::kGlare0, [&](Vantor::Task::ITask* task) {
    if (auto* bar = dynamic_cast<CMenu_Bar*>(task)) bar->DrawGlare(&draw_);
  });
  const LayerArea glare = Menu::GlareArea(&draw_, viewProjection_);
  EXPECT_EQ(glare.boxes.size(), 1u);
  ExpectInside(Menu::kGlare0, glare);

  // The shadow plane serves merely as a target here: whatever Draw leaves in it, for both bars,
  // has to lie in the blur-read boxes.
  DrawInto(Menu::kShadow1, [&](Vantor::Task::ITask* task) {
    if (auto* bar = dynamic_cast<CMenu_Bar*>(task)) bar->Draw(&draw_);
  });
  ExpectInside(Menu::kShadow1, Menu::BlurReadArea(&draw_, viewProjection_));
}

// A task that only claims the bar's type id cannot be placed: every layer is worked whole.
TEST_F(MenuLayerAreasTest, AnObjectOfUnknownExtentMakesTheAreasWhole) {
  // A search by type id finds this task, yet dynamic_cast to CMenu_Bar gives null. A static_cast
  // on the strength of the id would read a placement that the object does not have.
  class Claimer : public Vantor::Task::ITask {
  public:
    Claimer() : ITask(Vantor::Task::ITaskCreateInfo{}) {}
    void Update(void*) override {}
    void Draw(void*) override {}
    int GetTypeId() override { return CMenu_Bar::kTypeId; }
  };
  tasks_->AddTask(new Claimer);
  // The claimer is the only task, so the whole flag can come from nothing else. It is expected for
  // the glare as well, since whether such an object is selected cannot be known.
  EXPECT_TRUE(Menu::ShadowArea(&draw_, viewProjection_, draw_).whole);
  EXPECT_TRUE(Menu::GlareArea(&draw_, viewProjection_).whole);
  EXPECT_TRUE(Menu::BlurReadArea(&draw_, viewProjection_).whole);
}

}  // namespace
