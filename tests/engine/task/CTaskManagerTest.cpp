/*
 * Checks the order in which a task list updates, draws, finalises and deletes its tasks. Probe
 * tasks write each call, and their own destruction, to a shared journal, and the tests compare
 * that journal with an exact string. The life cycle they pin down has two passes: a killed task is
 * still updated in the current pass, then finalised and taken off the list, and it is deleted only
 * in the following pass. Hooks on the probes let a test kill or add tasks in the middle of a pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/CTaskManager.h"
#include "platform/os/DebugOutput.h"

namespace {

using Vantor::Task::ITask;
using Vantor::Task::ITaskCreateInfo;

// Every call of every probe task lands in one journal: "U:a", "D:a", "F:a", "~a".
struct Journal {
  std::vector<std::string> events;
  // Each event is followed by a space, the last one too, so an expected string ends in one: "U:a
  // U:b ".
  std::string Joined() const {
    std::string out;
    for (const std::string& e : events) out += e + " ";
    return out;
  }
  void Clear() { events.clear(); }
};

// The journal is borrowed, and must outlive every probe because their destructors still write to
// it.
struct ProbeCreateInfo : ITaskCreateInfo {
  std::string name;
  int typeId = -1;
  Journal* journal = nullptr;
};

class Probe : public ITask {
public:
  explicit Probe(const ProbeCreateInfo& ci)
      : ITask(ci), name_(ci.name), typeId_(ci.typeId), journal_(ci.journal) {}
  ~Probe() override { journal_->events.push_back("~" + name_); }
  void Finalize(void*) override { journal_->events.push_back("F:" + name_); }
  void Update(void* ctx) override {
    journal_->events.push_back("U:" + name_);
    // The hook runs after the event is written, so whatever it causes comes later in the journal
    // than this task's own "U:".
    if (onUpdate) onUpdate(ctx);
  }
  void Draw(void*) override {
    journal_->events.push_back("D:" + name_);
    if (onDraw) onDraw();
  }
  int GetTypeId() override { return typeId_; }
  const std::string& Name() const { return name_; }

  std::function<void(void*)> onUpdate;
  std::function<void()> onDraw;

private:
  std::string name_;
  int typeId_;
  Journal* journal_;
};

class TaskListTest : public ::testing::Test {
protected:
  Probe* Make(const std::string& name, int typeId = -1) {
    ProbeCreateInfo* ci = new ProbeCreateInfo;
    ci->name = name;
    ci->typeId = typeId;
    ci->journal = &journal;
    Probe* task = new Probe(*ci);
    // The create info is gone before the task is first used, so a task has to copy what it needs
    // in its constructor, as Probe does.
    delete ci;
    return task;
  }
  Probe* Add(const std::string& name, int typeId = -1) {
    Probe* task = Make(name, typeId);
    list->AddTask(task);
    return task;
  }
  std::string Names() {
    std::string out;
    for (int i = 0; i < list->GetTaskCount(); ++i) {
      out += static_cast<Probe*>(list->GetTask(i))->Name();
    }
    return out;
  }

  // Declared before the list so that it is destroyed after it: tasks left in the list write "~"
  // events while the list goes down.
  Journal journal;
  std::unique_ptr<CTaskManager> list = std::make_unique<CTaskManager>();
};

}  // namespace

TEST_F(TaskListTest, SelfKillDuringUpdateFinalisesThatPassDeletesAfterNextUpdates) {
  Probe* a = Add("a");
  Add("b");
  a->onUpdate = [a](void*) { a->Kill(); };
  int ctxValue = 7;

  list->Update(&ctxValue);
  EXPECT_EQ(journal.Joined(), "U:a U:b F:a ");
  EXPECT_EQ(list->GetTaskCount(), 1);
  // Both probes have type -1 and a came first, so getting b here shows that a can no longer be
  // found.
  EXPECT_EQ(list->FindTask(-1), list->GetTask(0));

  journal.Clear();
  list->Draw(nullptr);
  EXPECT_EQ(journal.Joined(), "D:b ");

  journal.Clear();
  list->Update(&ctxValue);
  EXPECT_EQ(journal.Joined(), "U:b ~a ");  // deleted after this pass's updates, no second Finalize
}

TEST_F(TaskListTest, RemovedTaskStaysValidForOthersDuringTheNextUpdates) {
  Probe* a = Add("a", 1);
  Probe* b = Add("b", 2);
  a->onUpdate = [a](void*) { a->Kill(); };
  bool sawKilled = false;
  b->onUpdate = [a, &sawKilled](void*) { sawKilled = a->IsKilled(); };  // a still alive
  list->Update(nullptr);
  // a has left the list but is deleted only in the coming pass, so it can still be written to
  // here.
  a->onUpdate = nullptr;
  list->Update(nullptr);  // ASan would report a use after free here if a were deleted early
  EXPECT_TRUE(sawKilled);
}

TEST_F(TaskListTest, KillBetweenPassesIsUpdatedOnceMore) {
  Probe* a = Add("a");
  Probe* b = Add("b");
  b->onDraw = [a] { a->Kill(); };
  list->Update(nullptr);
  list->Draw(nullptr);
  journal.Clear();

  list->Draw(nullptr);  // still drawn after the kill
  list->Update(nullptr);
  // b's draw hook kills a a second time here, yet a is finalised once.
  EXPECT_EQ(journal.Joined(), "D:a D:b U:a U:b F:a ");
  journal.Clear();
  list->Draw(nullptr);
  EXPECT_EQ(journal.Joined(), "D:b ");
}

TEST_F(TaskListTest, TaskAddedDuringPassIsUpdatedInThatPassAfterTheOthers) {
  Probe* a = Add("a");
  Add("b");
  a->onUpdate = [this, a](void*) {
    list->AddTask(Make("c"));
    a->onUpdate = nullptr;
  };
  list->Update(nullptr);
  // The running pass also reaches a task appended to the list while it runs.
  EXPECT_EQ(journal.Joined(), "U:a U:b U:c ");
  EXPECT_EQ(list->GetTaskCount(), 3);
}

TEST_F(TaskListTest, KilledMiddleTaskLeavesOthersInOrder) {
  Add("a", 1);
  Probe* b = Add("b", 2);
  Add("c", 3);
  b->Kill();
  b->Kill();  // a second kill changes nothing
  list->Update(nullptr);
  EXPECT_EQ(Names(), "ac");
  // b was killed before the pass and is still updated in it; removal waits until all updates are
  // done.
  EXPECT_EQ(journal.Joined(), "U:a U:b U:c F:b ");
}

TEST_F(TaskListTest, DeleteTaskWritesALinePerTaskAndKillsEveryMatch) {
  Probe* first = Add("x", 6);
  Add("y", 100);
  Probe* second = Add("z", 6);
  // With two tasks of type 6, the search returns the earlier one in list order.
  EXPECT_EQ(list->FindTask(6), first);
  EXPECT_EQ(list->FindTask(42), nullptr);

  os::DebugCapture capture;
  list->DeleteTask(6);
  // Each line holds the type asked for, then the type of the task looked at. The middle line is y,
  // which is compared but not killed.
  EXPECT_EQ(capture.Text(), "DeleteTask:6, 6\nDeleteTask:6, 100\nDeleteTask:6, 6\n");
  EXPECT_TRUE(first->IsKilled());
  EXPECT_TRUE(second->IsKilled());
  EXPECT_EQ(list->FindTask(6), first);  // killed, but still in the list until the pass ends

  capture.Clear();
  list->DeleteTask(42);
  EXPECT_EQ(capture.Text(), "DeleteTask:42, 6\nDeleteTask:42, 100\nDeleteTask:42, 6\n");

  journal.Clear();
  list->Update(nullptr);
  EXPECT_EQ(journal.Joined(), "U:x U:y U:z F:x F:z ");
  EXPECT_EQ(list->FindTask(6), nullptr);
  EXPECT_EQ(list->GetTaskCount(), 1);
}

TEST_F(TaskListTest, EveryDeletionWritesDestructLine) {
  Probe* a = Add("a");
  a->Kill();
  list->Update(nullptr);
  // Capture starts after the pass that finalises a, so the text holds only what the deleting pass
  // writes.
  os::DebugCapture capture;
  list->Update(nullptr);
  EXPECT_EQ(capture.Text(), "Destruct:ITask\n");
}

TEST_F(TaskListTest, DestroyingListDeletesWithoutFinalize) {
  Probe* a = Add("a");
  Add("b");
  a->Kill();
  list->Update(nullptr);  // a removed and finalised, pending deletion
  journal.Clear();
  os::DebugCapture capture;
  list.reset();
  EXPECT_EQ(journal.Joined(), "~b ~a ");  // active first, then the pending killed task
  EXPECT_EQ(capture.Text(), "Destruct:ITask\nDestruct:ITask\n");
}

TEST_F(TaskListTest, FinalizeAllKeepsTasksAndDestroyDoesNotFinalizeAgain) {
  Add("a");
  Add("b");
  int ctxValue = 3;
  void* seen = nullptr;
  static_cast<Probe*>(list->GetTask(0))->onUpdate = [&seen](void* ctx) { seen = ctx; };
  list->Update(&ctxValue);
  EXPECT_EQ(seen, &ctxValue);  // the context is passed on unread
  journal.Clear();
  list->FinalizeAll(&ctxValue);
  // Unlike a kill, finalising everything leaves the tasks in the list, and they are deleted only
  // with it.
  EXPECT_EQ(list->GetTaskCount(), 2);
  list.reset();
  EXPECT_EQ(journal.Joined(), "F:a F:b ~a ~b ");
}

// Plain overrides just the two calls it must, so the values read here are the base class's own.
TEST(TaskBase, DefaultsAndKilledFlag) {
  struct Plain : ITask {
    explicit Plain(const ITaskCreateInfo& ci) : ITask(ci) {}
    void Update(void*) override {}
    void Draw(void*) override {}
  };
  ITaskCreateInfo ci;
  auto* task = new Plain(ci);
  EXPECT_EQ(task->GetKind(), -1);
  EXPECT_EQ(task->GetTypeId(), -1);
  EXPECT_FALSE(task->IsKilled());
  task->Kill();
  EXPECT_TRUE(task->IsKilled());
  os::DebugCapture capture;
  ITask* base = task;
  delete base;
  EXPECT_EQ(capture.Text(), "Destruct:ITask\n");
}
