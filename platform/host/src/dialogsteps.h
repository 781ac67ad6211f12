// Dialog steps of host scripts: a line whose first character other than blanks is '>' finds a dialog, types into
// its controls, picks entries, checks and clicks buttons, closes it by its close box, moves the mouse over it or
// writes it to PNG; "> on DLG" ... "> end" keeps steps for a modal dialog that is about to open. docs/scripting.md
// gives the syntax.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace dialogsteps {

// One step as written, its words, and for "on" the steps of its block.
struct Step {
  std::string text;
  std::vector<std::string> words;
  std::vector<Step> block;
};

// Whether the script line (GBK) is a dialog step.
bool isStepLine(const std::string& line);

// Splits a step line after its '>' into words: blanks separate them, a word in double quotes may hold blanks.
// False, with the reason, for an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// The steps of a script as its lines come: a step runs when its line is read, a "> on" block is gathered up to its
// "> end" and kept for the dialog it names.
class ScriptSteps {
 public:
  // Takes a line that is a step, or any line inside an open "> on" block; false for a line of the command line.
  bool take(const std::string& line);
  // The script ended: an open block is reported and kept as far as it goes.
  void finish();

 private:
  void gather(Step step);
  std::vector<Step> mOpen;  // the "> on" blocks being gathered, outermost first
  HWND mDialog = nullptr;   // the dialog that "> dialog" chose
};

}  // namespace dialogsteps
