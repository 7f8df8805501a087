#pragma once
// How a scene reads its cloud state file: a record with the defaults, loaded from the file
// (written from the defaults first when it is missing). A file that cannot be read or written
// as an archive leaves the defaults, with one log line; the scene goes on.
#include <string>

#include "framework/clouds/CScene03State.h"

CScene03State LoadSceneState(const std::string& path);
