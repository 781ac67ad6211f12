// CValmoDlgPick: a dialog hands its input to the drawing editor for a pick while the guard lives: it hides when the
// guard is made and shows again when the pick is completed, or, on any other way out, cancelled.
#pragma once

#include <acui.h>

class CValmoDlgPick {
 public:
  explicit CValmoDlgPick(CAcUiDialog& dlg) : m_dlg(dlg) { m_dlg.BeginEditorCommand(); }
  ~CValmoDlgPick() {
    if (!m_bEnded) m_dlg.CancelEditorCommand();
  }
  CValmoDlgPick(const CValmoDlgPick&) = delete;
  CValmoDlgPick& operator=(const CValmoDlgPick&) = delete;

  // After a good pick: the dialog shows again before it reports or shows what was picked.
  void Complete() {
    if (m_bEnded) return;
    m_bEnded = true;
    m_dlg.CompleteEditorCommand();
  }

 private:
  CAcUiDialog& m_dlg;
  bool m_bEnded = false;
};
