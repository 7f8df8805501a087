/*
 * Records the order in which scenes are initialised, updated, rendered, ended and destroyed, as
 * text entries in one shared journal. A factory builds each scene on that journal and lets a setup
 * callback install hooks on it. Scenes hold the journal by plain pointer and write to it even from
 * their destructor, so it must outlive them.
 */
#pragma once
// Test scenes that write what happens to them into a journal, and a scene manager with the six
// transition factories and four journal scenes (ids 0 to 3, named "S0".."S3").
#include <functional>
#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "framework/scene/CSceneManager.h"
#include "framework/scene/Transitions.h"

namespace testsupport {

struct SceneJournal {
  std::vector<std::string> events;
  // A space follows each event, the last one too: Init:S0 and Update:S0 give "Init:S0 Update:S0 ".
  std::string Joined() const {
    std::string out;
    for (const std::string& e : events) out += e + " ";
    return out;
  }
  void Clear() { events.clear(); }
};

class JournalScene : public IScene {
public:
  JournalScene(int id, SceneJournal* journal) : id_(id), name_("S" + std::to_string(id)), journal_(journal) {}
  ~JournalScene() override { journal_->events.push_back("~" + name_); }
  void OnInit(const CUpdateContext* ctx) override {
    journal_->events.push_back("Init:" + name_);
    if (onInit) onInit(this, ctx);
  }
  void OnUpdate(const CUpdateContext* ctx) override {
    journal_->events.push_back("Update:" + name_);
    // The tasks must find this scene's own list in their context, so a copy carries it and the
    // caller's context stays unchanged.
    CUpdateContext copy = *ctx;
    copy.taskManager = GetTaskManager();
    GetTaskManager()->Update(&copy);
    // Runs after the tasks and receives the copy, so a task added through its taskManager lands in
    // this scene's list.
    if (onUpdate) onUpdate(this, &copy);
  }
  void OnRender(const CDrawContext*) override { journal_->events.push_back("Render:" + name_); }
  void OnEnd(const CUpdateContext*) override { journal_->events.push_back("End:" + name_); }
  const char* GetName() override { return name_.c_str(); }
  int GetID() override { return id_; }

  CTaskManager* Tasks() { return GetTaskManager(); }

  std::function<void(JournalScene*, const CUpdateContext*)> onInit;
  std::function<void(JournalScene*, const CUpdateContext*)> onUpdate;

private:
  int id_;
  std::string name_;
  SceneJournal* journal_;
};

class JournalSceneFactory : public ISceneFactory {
public:
  JournalSceneFactory(int id, SceneJournal* journal, std::function<void(JournalScene*)> setup)
      : id_(id), journal_(journal), setup_(std::move(setup)) {}
  IScene* Create() override {
    auto* scene = new JournalScene(id_, journal_);
    // Setup runs before the caller has the scene, so an onInit hook set here is in place when
    // OnInit comes.
    if (setup_) setup_(scene);
    return scene;
  }
  int GetID() override { return id_; }

private:
  int id_;
  SceneJournal* journal_;
  std::function<void(JournalScene*)> setup_;
};

inline void AddAllTransitionFactories(CSceneManager& manager) {
  manager.AddTransitionFactory(new CTransitionFactory_EmptyOut);
  manager.AddTransitionFactory(new CTransitionFactory_EmptyIn);
  manager.AddTransitionFactory(new CTransitionFactory_BlackOut);
  manager.AddTransitionFactory(new CTransitionFactory_BlackIn);
  manager.AddTransitionFactory(new CTransitionFactory_WhiteOut);
  manager.AddTransitionFactory(new CTransitionFactory_WhiteIn);
}

// The alpha a fade draws (-1 for an empty transition or none).
inline int DrawnAlpha(ITransition* transition) {
  // The cast gives null both for a null transition and for one that is no fade.
  auto* fade = dynamic_cast<CTransition_Fade*>(transition);
  return fade ? fade->GetAlpha() : -1;
}

}  // namespace testsupport
