// The user at the keyboard and mouse: each act produces the toolkit events
// that the same act of a real user produces, in the same order, and then
// lets the message loop deliver what was posted meanwhile.
//
//   click    moves the keyboard focus to the control (a focused edit reports
//            its focus loss first), then presses it: a check box toggles, a
//            radio button takes the check, every button reports E_CONTROL;
//            an edit, a list or a drop-down only takes the focus (an edit
//            reports the gain), and a static text reports nothing;
//   type     focuses the edit (focus loss of another edit, focus gain of this
//            one), selects its whole text and types the text one character
//            at a time, each keystroke one text-change event; what the
//            dialog refuses stays refused and typing goes on from there;
//   focus    moves the keyboard focus (edits report loss and gain; a static
//            text does not take it);
//   select   focuses a list and clicks its lines: the first click selects one
//            line, each further line is added by its own click;
//   dblclick selects the line (when it is not the only one selected) and
//            double-clicks it;
//   choose   focuses a drop-down list and picks an item;
//   closebox the dialog's close box;
//   activate brings the dialog forward: the dialog that was in front loses
//            the focus, this one gains it.
//
// A disabled or hidden control cannot be acted on: the act does nothing and
// gives 0.  Otherwise the result is the dialog handler's answer to the last
// event.  Modal dialogs opened by an act run inside it: queue their acts
// beforehand with pushModalStep.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace plat::user {

long click(WINDOW dialog, int32_t controlId);
long type(WINDOW dialog, int32_t controlId, const std::string& text);
long focus(WINDOW dialog, int32_t controlId);
long select(WINDOW dialog, int32_t controlId, const std::vector<int32_t>& lines);
long dblclick(WINDOW dialog, int32_t controlId, int32_t line);
long choose(WINDOW dialog, int32_t controlId, int32_t item);
long closebox(WINDOW dialog);
long activate(WINDOW dialog);

}  // namespace plat::user
