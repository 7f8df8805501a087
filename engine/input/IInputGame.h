#pragma once
// The interface of a game's input object, polled once per tick by the application.
namespace Vantor::Input {

class IInputGame {
public:
  virtual ~IInputGame();
  virtual void Update() = 0;
};

}  // namespace Vantor::Input
