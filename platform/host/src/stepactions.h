// What each dialog step of a host script does to the dialogs and their controls.
#pragma once

#include <string>
#include <vector>

#include "dialogsteps.h"

namespace dialogsteps {

// The dialog the steps act on, and whether they run inside its modal loop (which then handles their messages).
struct StepContext {
  HWND dialog;
  bool modal;
};

// Runs one step; false, with the reason, when it cannot be done.
bool runStep(const Step& step, StepContext& context, std::string& error);
// Runs steps in order, each echoed, each failure reported on the command line and passed over.
void runSteps(const std::vector<Step>& steps, StepContext& context);
// Runs the step of a line (GBK) as runSteps does.
void runStepLine(const std::string& line, StepContext& context);
// The dialog's title and its shown controls, one a line: id, kind, caption or text, value, entries, check state.
std::string describeDialog(HWND dialog);

}  // namespace dialogsteps
