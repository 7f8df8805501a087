/*
 * Writes a debug line whenever a game's input object is destroyed.
 */
#include "engine/input/IInputGame.h"

#include "platform/os/DebugOutput.h"

namespace Vantor::Input {

IInputGame::~IInputGame() { os::DebugOutput("Destruct:IInputGame\n"); }

}  // namespace Vantor::Input
