// The command line's output: acutPrintf (formatted with the MS runtime's rules), alerts, failure reports, and the
// capture for tests.
#include <cstdio>
#include <string>

#include "acedads.h"
#include "acutads.h"
#include "pfeditorinput.h"
#include "pfformat.h"
#include "pflog.h"
#include "pftext.h"

namespace {

struct Output {
  bool capturing = false;
  std::string captured;
  bool afterEcho = false;  // the line was just ended by echoed input
};

Output& output() {
  static Output state;
  return state;
}

}  // namespace

void PfEditorWrite(const std::string& gbk) {
  // A prompt opens a new line; after echoed input the line is new already.
  const bool dropNewline = output().afterEcho && !gbk.empty() && gbk[0] == '\n';
  output().afterEcho = false;
  const std::string utf8 = PfGbkToUtf8(dropNewline ? gbk.substr(1) : gbk);
  if (output().capturing) {
    output().captured += utf8;
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void PfEditorEcho(const std::string& gbk) {
  PfEditorWrite(gbk + "\n");
  output().afterEcho = true;
}

void PfEditorStartCapture() {
  output().capturing = true;
  output().captured.clear();
}

std::string PfEditorTakeCapture() {
  std::string taken;
  taken.swap(output().captured);
  return taken;
}

void PfEditorStopCapture() {
  output().capturing = false;
  output().captured.clear();
}

int acutPrintfV(const char* format, va_list args) {
  if (format == nullptr) return 0;
  const std::string text = PfFormatV(format, args);
  PfEditorWrite(text);
  return int(text.size());
}

int acutPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = acutPrintfV(format, args);
  va_end(args);
  return written;
}

int acedAlert(const char* string) {
  const std::string text = string != nullptr ? string : "";
  PfLogText("acedAlert: " + text);
  PfEditorWrite("\n" + text + "\n");
  return RTNORM;
}

int acdbFail(const char* str) {
  const std::string text = str != nullptr ? str : "";
  PfLogText("acdbFail: " + text);
  PfEditorWrite("\n" + text + "\n");
  return RTNORM;
}
