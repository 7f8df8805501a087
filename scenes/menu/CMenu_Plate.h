#pragma once
// A 3-D panel of the menu (task type 107), drawn through "Menu_Plate" with its model's bump
// texture and the rendered background ("Main") as environment; while visible it carries the
// records board: play count, win count and winning rate, from the counts it was made with.
#include <string>

#include "engine/task/ITask.h"
#include "platform/gfx/Math.h"

class AreaBuilder;
class CDrawContext;
class CMeshFont;

class CMenu_PlateCreateInfo : public Vantor::Task::ITaskCreateInfo {
public:
  ~CMenu_PlateCreateInfo() override = default;

  bool visible = false;
  gfx::Vec3 scale{1.0f, 1.0f, 1.0f};
  gfx::Matrix placement = gfx::Matrix::Identity();
  std::string model;
  gfx::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};  // "g_vColor"
  int playCount = 0;
  int winCount = 0;
};

class CMenu_Plate : public Vantor::Task::ITask {
public:
  static constexpr int kTypeId = 107;

  explicit CMenu_Plate(const CMenu_PlateCreateInfo& info);

  void Finalize(void*) override {}
  void Update(void*) override {}
  void Draw(void* ctx) override;
  int GetKind() override { return 0; }
  int GetTypeId() override { return kTypeId; }

  // The nine texts of the records board through the context's mesh font.
  void DrawRecords(const CDrawContext* ctx);
  // Where DrawRecords draws (visible plates only).
  void AddRecordsBoxes(const CMeshFont* font, AreaBuilder& area) const;

  bool IsVisible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  int GetPlayCount() const { return playCount_; }
  int GetWinCount() const { return winCount_; }

private:
  // Calls fn(text, world, height, alignment) for each text of the records board.
  template <class F>
  void ForEachRecordsText(F&& fn) const;

  bool visible_;
  gfx::Vec3 scale_;
  gfx::Matrix placement_;
  std::string model_;
  gfx::Vec4 colour_;
  int playCount_;
  int winCount_;
};

namespace Menu {
// The three values of the records board: the counts as "%4d" and the rate (win / play x 100,
// 0 when nothing was played) as "%03.01f%%".
struct RecordsTexts {
  std::string playCount;
  std::string winCount;
  std::string rate;
};
RecordsTexts FormatRecords(int playCount, int winCount);
}  // namespace Menu
