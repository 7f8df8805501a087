/*
 * Loads a scene's cloud state so that a bad archive costs only the saved settings.
 */
#include "framework/clouds/SceneStateFile.h"

#include <boost/archive/archive_exception.hpp>

#include "framework/base/Log.h"

CScene03State LoadSceneState(const std::string& path) {
  CScene03State state;
  try {
    CScene03State read;
    read.Load(path);
    // Copied after a full load, so a half-read record is never returned.
    state = read;
  } catch (const boost::archive::archive_exception& e) {
    LogF(1, "failed:cloud state file %s (%s), defaults kept\n", path.c_str(), e.what());
  }
  return state;
}
