// The editor object and the default (empty) notifications of editor reactors.
#include <algorithm>

#include "aced.h"
#include "db/rxbuiltin.h"

PF_DEFINE_BUILTIN_NO_CONS(AcRxEventReactor, AcRxObject)
PF_DEFINE_BUILTIN_NO_CONS(AcEditorReactor, AcRxEventReactor)

void AcEditorReactor::unknownCommand(const char*, void*) {}
void AcEditorReactor::commandWillStart(const char*) {}
void AcEditorReactor::commandEnded(const char*) {}
void AcEditorReactor::commandCancelled(const char*) {}
void AcEditorReactor::commandFailed(const char*) {}
void AcEditorReactor::beginSave(AcDbDatabase*, const char*) {}
void AcEditorReactor::saveComplete(AcDbDatabase*, const char*) {}
void AcEditorReactor::beginClose(AcDbDatabase*) {}
void AcEditorReactor::pickfirstModified() {}

void AcEditor::addReactor(AcEditorReactor* newObj) {
  if (newObj != nullptr && std::find(mReactors.begin(), mReactors.end(), newObj) == mReactors.end())
    mReactors.push_back(newObj);
}

void AcEditor::removeReactor(AcEditorReactor* delObj) {
  mReactors.erase(std::remove(mReactors.begin(), mReactors.end(), delObj), mReactors.end());
}

AcEditor* pfEditor() {
  static AcEditor editor;
  return &editor;
}
