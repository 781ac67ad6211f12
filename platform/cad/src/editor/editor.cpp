// The editor object and the default (empty) notifications of editor reactors.
#include "aced.h"
#include "db/rxbuiltin.h"
#include "pfhostobjects.h"

// Defines the runtime classes of the editor and its reactors, gives the reactor notifications
// empty bodies, and provides the one editor object. Code that wants events derives a reactor,
// overrides the notifications it needs and registers it with addReactor on the object from
// pfEditor.
PF_DEFINE_BUILTIN_NO_CONS(AcRxEventReactor, AcRxObject)
PF_DEFINE_BUILTIN_NO_CONS(AcRxEvent, AcRxObject)
PF_DEFINE_BUILTIN_NO_CONS(AcEditorReactor, AcRxEventReactor)
PF_DEFINE_BUILTIN_NO_CONS(AcEditor, AcRxEvent)

void AcEditorReactor::unknownCommand(const char*, void*) {}
void AcEditorReactor::commandWillStart(const char*) {}
void AcEditorReactor::commandEnded(const char*) {}
void AcEditorReactor::commandCancelled(const char*) {}
void AcEditorReactor::commandFailed(const char*) {}
void AcEditorReactor::beginSave(AcDbDatabase*, const char*) {}
void AcEditorReactor::saveComplete(AcDbDatabase*, const char*) {}
void AcEditorReactor::beginClose(AcDbDatabase*) {}
void AcEditorReactor::pickfirstModified() {}
void AcEditorReactor::endDeepClone(AcDbIdMapping&) {}

void AcEditor::addReactor(AcRxEventReactor* newObj) { mReactors.add(newObj); }

void AcEditor::removeReactor(AcRxEventReactor* delObj) { mReactors.remove(delObj); }

// The editor is created on the first call, and later calls return the same object with its reactor
// list.
AcEditor* pfEditor() {
  static AcEditor editor;
  return &editor;
}
