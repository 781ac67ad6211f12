// The texts of the message boxes the helpers showed, as the automation interface recorded them.
#pragma once

#include <string>
#include <vector>

#include "pfautomation.h"

// Since the last reset.
inline std::vector<std::string> MessageBoxTexts() {
  std::vector<std::string> texts;
  for (const PfRequest& request : PfAutomationRequests())
    if (request.kind == PF_ASK_MESSAGEBOX) texts.push_back(request.text);
  return texts;
}

// The same, then a reset: each call sees what was shown after the one before.
inline std::vector<std::string> TakeMessageBoxTexts() {
  std::vector<std::string> texts = MessageBoxTexts();
  PfAutomationReset();
  return texts;
}
