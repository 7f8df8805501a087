#pragma once
// A file of the game's data (model, image, sound, music, script, effect) that cannot be opened
// is named on stderr, once per file for the life of the process, whether or not the debug
// output is on: the player sees why a picture, a sound or a scene is missing. The loaders call
// this where an open fails; they log and go on as before.
#include <string_view>

namespace os {

// Prints "Pellory: cannot open data file <path>" (the path as it is opened) the first time it is
// called for that file. Safe from any thread.
void ReportMissingFile(std::string_view path);

// Forgets which files were named, so that they are named again (tests).
void ResetMissingFileReports();

}  // namespace os
