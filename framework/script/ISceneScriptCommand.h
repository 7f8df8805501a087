#pragma once
// A scene-script command stamped with the frame at which it becomes due. Scene scripts never act
// directly: their library functions queue commands, which a CScriptAgent executes in order.
#include "framework/base/CUpdateContext.h"

class ISceneScriptCommand {
public:
  explicit ISceneScriptCommand(int frame) : frame_(frame) {}
  ISceneScriptCommand(const ISceneScriptCommand&) = default;
  ISceneScriptCommand& operator=(const ISceneScriptCommand&) = delete;

  virtual ~ISceneScriptCommand() = default;
  // A new command of the same class with the same fields; owned by the caller.
  virtual ISceneScriptCommand* Clone() const = 0;
  // The frame is not greater than the agent's counter (a negative frame is due at once).
  virtual bool IsDue(int counter) const { return frame_ <= counter; }
  virtual void Execute(const CUpdateContext* ctx) = 0;
  // 0 to 6 for the common commands, 7 and up for a scene's own ones.
  virtual int GetType() const = 0;

  int GetFrame() const { return frame_; }

private:
  int frame_;
};
