// The DXF reader: a fuzzed file loaded, model space, every block and the symbol tables walked with each object
// opened, saved with dxfOut and loaded again. What loaded once must load again with the same entities and handles.
#include <dbapserv.h>
#include <dbents.h>
#include <dbsymtb.h>
#include <rxclass.h>

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "FuzzScratch.h"

namespace {

// Names and handles of what a drawing holds, in the order its tables and blocks give them.
using Summary = std::vector<std::string>;

// A handle is 64 bits, at most 16 hex digits, so 32 bytes hold it with its terminator.
std::string HandleText(const AcDbObjectId& id) {
  char text[32];
  id.handle().getIntoAsciiBuffer(text, sizeof text);
  return text;
}

// Adds one line per entity, its class name and handle (such as "AcDbLine 2F"), in the block's own
// order. The block stays open for reading in AddTable meanwhile.
void AddBlock(AcDbBlockTableRecord* block, Summary& summary) {
  AcDbBlockTableRecordIterator* entities = nullptr;
  if (block->newIterator(entities) != Acad::eOk) fuzz::Finding("a block without an entity iterator");
  for (; !entities->done(); entities->step()) {
    AcDbEntity* entity = nullptr;
    // An entity that does not open still adds a line, so the number and order of lines stay
    // comparable between the two loads.
    if (entities->getEntity(entity, AcDb::kForRead) != Acad::eOk) {
      summary.push_back("unopenable entity");
      continue;
    }
    summary.push_back(std::string(entity->isA()->name()) + " " + HandleText(entity->objectId()));
    entity->close();
  }
  // newIterator hands the iterator over to its caller.
  delete entities;
}

// The three types must belong together: Table selects the getSymbolTable overload, Iterator and
// Record what it walks. A table that does not open leaves one "no ..." line instead of stopping
// the run.
template <class Table, class Iterator, class Record>
void AddTable(AcDbDatabase* db, const char* kind, Summary& summary) {
  Table* table = nullptr;
  if (db->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) {
    summary.push_back(std::string("no ") + kind);
    return;
  }
  Iterator* records = nullptr;
  table->newIterator(records);
  // The result of newIterator is not looked at; a null iterator simply ends the loop, and deleting
  // it below does nothing.
  for (; records && !records->done(); records->step()) {
    Record* record = nullptr;
    if (records->getRecord(record, AcDb::kForRead) != Acad::eOk) {
      summary.push_back(std::string("unopenable ") + kind);
      continue;
    }
    const char* name = nullptr;
    record->getName(name);
    // The name is copied into the line before the record is closed; a null name becomes an empty
    // one.
    summary.push_back(std::string(kind) + " " + (name ? name : "") + " " + HandleText(record->objectId()));
    // The test must be made at compile time, since AddBlock takes no other record type. A block's
    // entities follow directly after its own line.
    if constexpr (std::is_same_v<Record, AcDbBlockTableRecord>) AddBlock(record, summary);
    record->close();
  }
  delete records;
  table->close();
}

// The order of the tables is part of the result: summaries are compared line by line.
Summary Summarise(AcDbDatabase* db) {
  Summary summary;
  AddTable<AcDbBlockTable, AcDbBlockTableIterator, AcDbBlockTableRecord>(db, "block", summary);
  AddTable<AcDbLayerTable, AcDbLayerTableIterator, AcDbLayerTableRecord>(db, "layer", summary);
  AddTable<AcDbLinetypeTable, AcDbLinetypeTableIterator, AcDbLinetypeTableRecord>(db, "linetype", summary);
  AddTable<AcDbTextStyleTable, AcDbTextStyleTableIterator, AcDbTextStyleTableRecord>(db, "style", summary);
  AddTable<AcDbRegAppTable, AcDbRegAppTableIterator, AcDbRegAppTableRecord>(db, "appid", summary);
  AddTable<AcDbViewTable, AcDbViewTableIterator, AcDbViewTableRecord>(db, "view", summary);
  AddTable<AcDbUCSTable, AcDbUCSTableIterator, AcDbUCSTableRecord>(db, "ucs", summary);
  return summary;
}

}  // namespace

// Creating the scratch folder here sets the platform's environment variables before the first
// drawing is made.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Scratch::Get();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Write("in.dxf", data, size);
  // No default drawing and no document: readDwgFile needs a database that has not been filled with
  // default objects.
  auto* loaded = new AcDbDatabase(false, true);
  // A file that is refused is a normal outcome; only one that loads has to survive the round trip.
  if (loaded->readDwgFile(scratch.WindowsFile("in.dxf").c_str()) == Acad::eOk) {
    const Summary first = Summarise(loaded);
    if (loaded->dxfOut(scratch.WindowsFile("out.dxf").c_str()) != Acad::eOk)
      fuzz::Finding("a drawing that loaded cannot be saved");
    auto* again = new AcDbDatabase(false, true);
    if (again->readDwgFile(scratch.WindowsFile("out.dxf").c_str()) != Acad::eOk)
      fuzz::Finding("the saved drawing does not load");
    // A lost object, another handle, a changed name or a different order each make the vectors
    // unequal.
    if (Summarise(again) != first) fuzz::Finding("the saved copy holds other objects");
    delete again;
  }
  delete loaded;
  return 0;
}
