// A data file that cannot be opened is named on stderr once, whichever loader met it, without
// the debug output being on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GraphicsTestBase.h"
#include "engine/graphics/CEffectManager.h"
#include "engine/graphics/CImageManager.h"
#include "engine/graphics/CModelManager.h"
#include "engine/sound/COggFile.h"
#include "engine/sound/CSoundManager.h"
#include "engine/sound/SoundDevice.h"
#include "platform/audio/Mixer.h"
#include "support/TempDir.h"

namespace {

using enginetest::GraphicsTest;
using MissingFilesTest = GraphicsTest;

// Counts matches of piece in text. The search moves on by one character after each match, so
// overlapping ones count: "aa" occurs twice in "aaa".
int Count(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Each loader gets the same missing file three times, and stderr must hold exactly one line. That
// needs a record of reported files which compares names after backslashes become slashes.
TEST_F(MissingFilesTest, EachLoaderNamesAMissingFileOnStderrOnce) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir(dir.Path());
  // The sound loader is given a mixer for the test. It is taken away again at the end because the
  // setting outlives this function.
  Vantor::SetDirectSoundMixer(audio::Mixer::Create({22050, 1}));
  Vantor::CImageManager images;
  Vantor::CModelManager models;
  Vantor::CEffectManager effects;
  Vantor::CSoundManager sounds;
  struct Case {
    const char* path;  // as the program names it
    // The spelling expected in the message, with slashes for backslashes. It is also passed to the
    // loader as a second name for the file.
    const char* shown;
    std::function<void(const std::string&)> load;
  };
  const Case cases[] = {
      {"images\\absent_file.png", "images/absent_file.png", [&](const std::string& p) { images.CreateFromFile(p, "i"); }},
      {"models\\absent_file.x", "models/absent_file.x", [&](const std::string& p) { models.CreateModel(p, "m"); }},
      {"materials\\absent_file.obj", "materials/absent_file.obj", [&](const std::string& p) { effects.CreateEffect(p, "e", 1); }},
      {"sounds\\absent_file.wav", "sounds/absent_file.wav", [&](const std::string& p) { sounds.CreateSound(p, "s"); }},
      {"absent_file.ogg", "absent_file.ogg", [](const std::string& p) { Vantor::COggFile().Open(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Captured afresh for each case, so a line from one loader cannot count for the next.
    testing::internal::CaptureStderr();
    c.load(c.path);
    c.load(c.path);
    c.load(c.shown);  // the same file under its other spelling
    const std::string err = testing::internal::GetCapturedStderr();
    // The whole text is compared, so a second report or any other output on stderr fails as well.
    EXPECT_EQ(err, std::string("Pellory: cannot open data file ") + c.shown + "\n");
  }
  Vantor::SetDirectSoundMixer(nullptr);
}

// Both files open and then fail to decode. The message is about opening, so it must not appear for
// them.
TEST_F(MissingFilesTest, AFileThatOpensButIsBrokenIsNotReportedAsMissing) {
  testsupport::TempDir dir;
  testsupport::ScopedChdir chdir(dir.Path());
  testsupport::WriteFile(dir.Path() / "broken.png", "not a picture");
  testsupport::WriteFile(dir.Path() / "broken.ogg", "not music");
  Vantor::CImageManager images;
  testing::internal::CaptureStderr();
  images.CreateFromFile("broken.png", "b");
  Vantor::COggFile().Open("broken.ogg");
  // Looks for the fragment alone, which leaves the loaders free to write something else about the
  // bad contents.
  EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), "cannot open"), 0);
}

}  // namespace
