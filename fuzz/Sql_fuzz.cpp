// SQL text through the Jet provider: fuzzed statements (GBK text, up to the first zero) run by ICommandText on a
// fresh copy of the design database each time, and every row of a result read through Hollis's rowset.
#include <msdasc.h>
#include <objbase.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "ValmoOleRowset.h"

namespace {

// Bounds the rows read from one result, as a join of a few tables can yield far more than a run
// has time for.
const int kMaxRows = 1000;

// Holds one COM reference and releases it at the end of the scope. Locals go in reverse order, so
// in Run the rowset is released before its command, session and data source.
template <typename T>
struct Ref {
  T* p = nullptr;
  ~Ref() {
    if (p) p->Release();
  }
  void** Out() { return reinterpret_cast<void**>(&p); }
  IUnknown** OutUnknown() { return reinterpret_cast<IUnknown**>(&p); }
};

std::u16string Wide(const std::string& text) {
  int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  // One character at least, so that dropping the terminator below cannot go under zero.
  std::u16string wide(static_cast<size_t>(length > 0 ? length : 1), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], length);
  wide.resize(wide.size() - 1);
  return wide;
}

// Binds every reported column into the reader's own buffer and turns each value into text; the
// text itself is not checked. A rowset that cannot be bound is passed over.
void ReadRows(IRowset* rowset) {
  CValmoOleRowset reader;
  if (FAILED(reader.Initialize(rowset))) return;
  std::vector<char> text;
  int rows = 0;
  // Compares with S_OK rather than using SUCCEEDED, because the end of the rows and a failed
  // column conversion are positive codes and must end the loop too.
  for (HRESULT hr = reader.MoveFirst(1); hr == S_OK && rows < kMaxRows; hr = reader.MoveNext(1), ++rows) {
    for (int column = 0; column < reader.m_nColumns; ++column) {
      // Sized anew for each column. The extra byte keeps the buffer non-empty even for a size of
      // 0.
      text.assign((size_t)reader.GetColumnStringSize(column) + 1, '\0');
      reader.GetColumnString(column, text.data());
    }
  }
}

// Goes from data source to session, command and rowset. Failures up to the command do not depend
// on the statement and are findings; from SetCommandText on, a failure is an ordinary answer to
// fuzzed SQL.
void Run(const std::string& sql, const std::string& database) {
  Ref<IDataInitialize> init;
  if (FAILED(CoCreateInstance(CLSID_MSDAINITIALIZE, nullptr, CLSCTX_INPROC_SERVER, IID_IDataInitialize, init.Out()))) {
    fuzz::Finding("no data initialisation object (a harness fault)");
  }
  // The path is quoted so that a blank or semicolon in it does not end the property.
  std::u16string initString =
      Wide("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + database + "\";User ID=Admin;Password=");
  Ref<IDBInitialize> source;
  if (FAILED(init.p->GetDataSource(nullptr, CLSCTX_INPROC_SERVER, initString.c_str(), IID_IDBInitialize,
                                   source.OutUnknown())) ||
      FAILED(source.p->Initialize())) {
    fuzz::Finding("the copy of the design database must open");
  }
  Ref<IDBCreateSession> sessions;
  Ref<IDBCreateCommand> commands;
  Ref<ICommandText> command;
  if (FAILED(source.p->QueryInterface(IID_IDBCreateSession, sessions.Out())) ||
      FAILED(sessions.p->CreateSession(nullptr, IID_IDBCreateCommand, commands.OutUnknown())) ||
      FAILED(commands.p->CreateCommand(nullptr, IID_ICommandText, command.OutUnknown()))) {
    fuzz::Finding("no session or command on the design database");
  }
  std::u16string text = Wide(sql);
  if (FAILED(command.p->SetCommandText(DBGUID_DBSQL, text.c_str()))) return;
  Ref<IRowset> rowset;
  DBROWCOUNT affected = 0;
  // A statement without a result, such as an UPDATE, can succeed and leave the rowset null.
  if (SUCCEEDED(command.p->Execute(nullptr, IID_IRowset, nullptr, &affected, rowset.OutUnknown())) && rowset.p) {
    ReadRows(rowset.p);
  }
}

// The design database's bytes, read once.
std::string& Pristine() {
  static std::string pristine;
  return pristine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch::Get();
  // COM must be initialised on this thread before Run creates its first object.
  CoInitialize(nullptr);
  std::ifstream source(VALMO_PROGRAM_DIR "/support/TwDb.mdb", std::ios::binary);
  Pristine().assign(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as no bytes, so this one test covers a missing and an empty
  // file.
  if (Pristine().empty()) fuzz::Finding("the design database is missing (a harness fault)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  std::string sql(reinterpret_cast<const char*>(data), size);
  // Cut at the first zero byte: "SELECT 1", a zero and more bytes leave the 8 characters before
  // the zero.
  sql.resize(sql.find('\0') == std::string::npos ? sql.size() : sql.find('\0'));
  // A fresh copy each time: what one statement changes or adds never carries over, and the file cannot grow.
  scratch.Write("TwDb.mdb", reinterpret_cast<const uint8_t*>(Pristine().data()), Pristine().size());
  Run(sql, scratch.WindowsFile("TwDb.mdb"));
  return 0;
}
