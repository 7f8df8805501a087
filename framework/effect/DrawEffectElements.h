#pragma once
// The effect elements of a task list, drawn the way the scenes' effect passes draw them: in list
// order, each element's render states chosen by bit 0 of its drawFlags. Every scene that shows
// effects calls this from its effect pass with its own copy of the draw context (camera set).
class CDrawContext;
class CTaskManager;

namespace Effect {

enum class ElementPass {
  // The logo's pass: circles, rings and models with alpha test off; a sprite whose bit 0 is set
  // alpha-tested (alpha at least 112), any other sprite with alpha test off. Type id 103 and
  // every other task are not drawn.
  AlphaTested,
  // The first effect pass of the title, menu and game scenes (type ids 100 to 104): an element
  // without bit 0 draws with alpha test and stencil off; a sprite with bit 0 first marks the
  // stencil where its alpha is at least 0x80 (colour writes off), then draws its colour with
  // stencil off; any other element with bit 0 draws once with stencil on. After each element
  // alpha test and stencil are off. The caller sets the stencil function and operation.
  StencilMarked,
  // Their second pass, into the glow or shadow image: the elements whose bit 0 is set, again,
  // with alpha test and stencil off.
  MarkedAgain,
};

// Draws the effect elements of tasks with ctx (ctx.device must be set) by the rules of pass.
void DrawEffectElements(CTaskManager& tasks, const CDrawContext& ctx, ElementPass pass);

}  // namespace Effect
