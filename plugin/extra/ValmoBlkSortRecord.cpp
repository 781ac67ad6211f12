// CValmoBlkSortRecord: categories read and written as lists of names, each change saved to the drawing's file.
#include "ValmoBlkSortRecord.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <acutads.h>
#include <dbdict.h>
#include <dbobjptr.h>
#include <dbsymtb.h>
#include <dbxrecrd.h>

#include "RbChain.h"
#include "ValmoEnt.h"

// Keeps lists of block names inside a drawing, one Xrecord per list, and writes the drawing out
// after a change. Methods that edit a list load all of it into a Names vector with ReadCategory,
// change it in memory and hand it to WriteAndSave, which stores the new list before it saves. No
// state is kept between calls; ids are looked up again from the database each time. The helpers
// close what they opened when they return, so the next step can open the same object for write.
const CString CValmoBlkSortRecord::s_strNameDict(VALMO_BLOCKSORT);

namespace {

using Names = std::vector<CString>;
using XrecordPointer = AcDbObjectPointer<AcDbXrecord>;

bool SameName(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// The category dictionary's id; null when the drawing has none (or none can be made when create is set).
AcDbObjectId CategoryDictionaryId(AcDbDatabase* pDb, bool create) {
  AcDbObjectId id;
  if (pDb == nullptr) return id;
  AcDbDictionaryPointer named(pDb->namedObjectsDictionaryId(), create ? AcDb::kForWrite : AcDb::kForRead);
  if (named.openStatus() != Acad::eOk) return id;
  // Without create, a missing entry ends here and nothing is written. With create, only a failed
  // lookup goes on to make the dictionary, so an existing one is never replaced.
  if (named->getAt(CValmoBlkSortRecord::s_strNameDict, id) == Acad::eOk || !create) return id;
  AcDbDictionaryPointer categories;
  categories.create();
  // Once setAt succeeds the database owns the new dictionary and the smart pointer only closes it
  // on return, which lets the caller open it through the id.
  if (named->setAt(CValmoBlkSortRecord::s_strNameDict, categories.object(), id) != Acad::eOk) id.setNull();
  return id;
}

AcDbObjectId CategoryId(AcDbDatabase* pDb, const CString& category) {
  // A null database or a missing dictionary gives a null id, which fails to open, so both cases
  // end in a null result here.
  AcDbDictionaryPointer categories(CategoryDictionaryId(pDb, false), AcDb::kForRead);
  AcDbObjectId id;
  if (categories.openStatus() != Acad::eOk || categories->getAt(category, id) != Acad::eOk) id.setNull();
  return id;
}

Names ReadNames(const AcDbXrecord* record) {
  Names names;
  resbuf* data = nullptr;
  if (record->rbChain(&data) != Acad::eOk) return names;
  // rbChain hands over a newly allocated list, so it goes straight into a holder.
  RbChain chain(data);
  for (const resbuf* rb = chain.get(); rb != nullptr; rb = rb->rbnext)
    if (rb->restype == CValmoBlkSortRecord::BLOCK_NAME_CODE && rb->resval.rstring != nullptr)
      names.push_back(rb->resval.rstring);
  return names;
}

// The category's names; false when the drawing has no such category.
bool ReadCategory(AcDbDatabase* pDb, const CString& category, Names& names) {
  // The record closes on return. That matters because WriteCategory opens the same record for
  // write, which fails while a reader still has it open.
  XrecordPointer record(CategoryId(pDb, category), AcDb::kForRead);
  if (record.openStatus() != Acad::eOk) return false;
  names = ReadNames(record.object());
  return true;
}

RbChain NamesChain(const Names& names) {
  RbChain chain;
  resbuf* last = nullptr;
  for (const CString& name : names) {
    // The chain holds the first item and last tracks the tail, so each name is linked on without
    // walking the list: A, B, C becomes A -> B -> C. An empty list gives an empty chain.
    resbuf* item = acutBuildList(CValmoBlkSortRecord::BLOCK_NAME_CODE, (LPCSTR)name, 0);
    if (last == nullptr)
      chain.reset(item);
    else
      last->rbnext = item;
    last = item;
  }
  return chain;
}

// Replaces the category's names (an empty list by a new empty Xrecord under the same key).
bool WriteCategory(AcDbDatabase* pDb, const CString& category, const Names& names) {
  // An empty list has no chain to set, so it takes the other path below. There setAt puts a new
  // object under the key, so a category's id must not be kept across a write.
  if (!names.empty()) {
    XrecordPointer record(CategoryId(pDb, category), AcDb::kForWrite);
    const RbChain chain = NamesChain(names);
    return record.openStatus() == Acad::eOk && chain && record->setFromRbChain(*chain) == Acad::eOk;
  }
  AcDbDictionaryPointer categories(CategoryDictionaryId(pDb, false), AcDb::kForWrite);
  // setAt would add a missing key, so has() keeps this from creating a category.
  if (categories.openStatus() != Acad::eOk || !categories->has(category)) return false;
  XrecordPointer empty;
  empty.create();
  AcDbObjectId id;
  return categories->setAt(category, empty.object(), id) == Acad::eOk;
}

// Saves the drawing to its own file. The change stands in the drawing either way, so a failed save is no refusal:
// the designer is told on the command line that the file lags behind.
void SaveDrawing(AcDbDatabase* pDb) {
  // pDb is used unchecked: callers arrive only after finding the category dictionary, which a null
  // database never yields.
  const char* name = nullptr;
  const CString file = pDb->getFilename(name) == Acad::eOk && name != nullptr ? name : "";
  if (!file.IsEmpty() && pDb->saveAs(file) == Acad::eOk) return;
  acutPrintf("\n块分类已改，但图纸未能保存：%s", (LPCSTR)file);
}

int WriteAndSave(AcDbDatabase* pDb, const CString& category, const Names& names) {
  if (!WriteCategory(pDb, category, names)) return 0;
  SaveDrawing(pDb);
  return 1;
}

// Every category's name, in the dictionary's order.
Names CategoryNames(AcDbDatabase* pDb, bool& found) {
  Names names;
  AcDbDictionaryPointer categories(CategoryDictionaryId(pDb, false), AcDb::kForRead);
  // found tells a drawing without the dictionary from one whose dictionary is empty; both give no
  // names.
  found = categories.openStatus() == Acad::eOk;
  if (!found) return names;
  std::unique_ptr<AcDbDictionaryIterator> it(categories->newIterator());
  for (; !it->done(); it->next()) names.push_back(it->name());
  return names;
}

bool Contains(const Names& names, const CString& block) {
  return std::any_of(names.begin(), names.end(), [&](const CString& n) { return SameName(n, block); });
}

// Takes every occurrence of the block name out; false when there was none.
bool RemoveAll(Names& names, const CString& block) {
  // block must not refer to an element of names, because remove_if moves elements while it
  // compares. The callers pass their own copies.
  const auto end = std::remove_if(names.begin(), names.end(), [&](const CString& n) { return SameName(n, block); });
  const bool removed = end != names.end();
  names.erase(end, names.end());
  return removed;
}

// The 1-based position of the last occurrence of the block name; 0 when none.
size_t LastPosition(const Names& names, const CString& block) {
  // Counts down from the size and tests i before the subtraction, so the unsigned index never
  // wraps. For {A, B, a} and "A" the answer is 3.
  for (size_t i = names.size(); i > 0; --i)
    if (SameName(names[i - 1], block)) return i;
  return 0;
}

AcDbObjectId BlockRecordId(AcDbDatabase* pDb, const CString& name) {
  AcDbBlockTablePointer table(pDb, AcDb::kForRead);
  AcDbObjectId id;
  if (table.openStatus() != Acad::eOk || table->getAt(name, id, false) != Acad::eOk) id.setNull();
  return id;
}

}  // namespace

int CValmoBlkSortRecord::GetXRecord(CStringArray& names, AcDbDatabase* pDb) {
  bool found = false;
  for (const CString& name : CategoryNames(pDb, found)) names.Add(name);
  return found ? 1 : 0;
}

int CValmoBlkSortRecord::CreatXRecord(CString category, AcDbDatabase* pDb) {
  {
    AcDbDictionaryPointer categories(CategoryDictionaryId(pDb, true), AcDb::kForWrite);
    // The has() test comes before setAt, which would otherwise replace an existing category's list
    // with an empty one.
    if (category.IsEmpty() || categories.openStatus() != Acad::eOk || categories->has(category)) return 0;
    XrecordPointer record;
    record.create();
    AcDbObjectId id;
    if (categories->setAt(category, record.object(), id) != Acad::eOk) return 0;
  }
  SaveDrawing(pDb);
  return 1;
}

int CValmoBlkSortRecord::GetXRecordData(CStringArray& names, CString category, AcDbDatabase* pDb) {
  Names stored;
  if (!ReadCategory(pDb, category, stored)) return 0;
  for (const CString& name : stored) names.Add(name);
  return 1;
}

int CValmoBlkSortRecord::DelXRecord(CString category, AcDbDatabase* pDb) {
  // Tested apart from the category, because CategoryId is null in both cases and only a missing
  // dictionary is refused.
  if (CategoryDictionaryId(pDb, false).isNull()) return 0;
  const AcDbObjectId id = CategoryId(pDb, category);
  if (!id.isNull() && !CValmoEnt::DelObj(id)) return 0;
  SaveDrawing(pDb);
  return 1;
}

int CValmoBlkSortRecord::RenameXRecord(CString oldCategory, CString newCategory, AcDbDatabase* pDb) {
  {
    AcDbDictionaryPointer categories(CategoryDictionaryId(pDb, true), AcDb::kForWrite);
    // This comparison is case-sensitive, unlike SameName, so a rename that changes only the case
    // goes on to setName, which decides.
    if (newCategory.IsEmpty() || newCategory == oldCategory || categories.openStatus() != Acad::eOk ||
        !categories->setName(oldCategory, newCategory))
      return 0;
  }
  SaveDrawing(pDb);
  return 1;
}

int CValmoBlkSortRecord::RenameXRecordData(CString category, CString oldBlock, CString newBlock, AcDbDatabase* pDb) {
  Names names;
  if (newBlock.IsEmpty() || !ReadCategory(pDb, category, names)) return 0;
  // Renaming A to B in {A, B} stores {B, B}, so code that reads a list must expect repeated names.
  for (CString& name : names)
    if (SameName(name, oldBlock)) name = newBlock;
  return WriteAndSave(pDb, category, names);
}

int CValmoBlkSortRecord::AddToXRecord(CString block, CString category, AcDbDatabase* pDb) {
  if (block.IsEmpty() || category.IsEmpty()) return 0;
  Names names;
  // WriteCategory fills only a record that exists, so a missing category first gets an empty one.
  // The block's end closes it before it is reopened for write.
  if (!ReadCategory(pDb, category, names)) {
    AcDbDictionaryPointer categories(CategoryDictionaryId(pDb, false), AcDb::kForWrite);
    XrecordPointer record;
    record.create();
    AcDbObjectId id;
    if (categories.openStatus() != Acad::eOk || categories->setAt(category, record.object(), id) != Acad::eOk) return 0;
  }
  if (Contains(names, block)) return 0;
  names.push_back(block);
  return WriteAndSave(pDb, category, names);
}

int CValmoBlkSortRecord::DelXRecordData(CString category, CString block, AcDbDatabase* pDb) {
  Names names;
  if (block.IsEmpty() || !ReadCategory(pDb, category, names)) return 0;
  // Taking out the last name leaves the category in place with an empty record.
  RemoveAll(names, block);
  return WriteAndSave(pDb, category, names);
}

int CValmoBlkSortRecord::OrderXRecordData(CString category, CString block, unsigned int position, AcDbDatabase* pDb) {
  Names names;
  if (block.IsEmpty() || position == 0 || !ReadCategory(pDb, category, names)) return 0;
  const size_t target = std::min<size_t>(position, names.size());
  const size_t last = LastPosition(names, block);
  // In an empty category both values are 0, so the answer is 0 and nothing is saved. Past this
  // test, a found name means target is at least 1, so target - 1 cannot wrap.
  if (last == target) return 0;
  // A name the category lacks is put in and taken out again: the list stays as it was.
  if (last != 0) {
    RemoveAll(names, block);
    // Moving B to 3 in {A, B, C, D} removes it, then inserts at index 2: {A, C, B, D}. The limit
    // matters with duplicates: moving A to 3 in {A, A, B} leaves only {B}, so index 2 is cut to 1,
    // giving {B, A}.
    names.insert(names.begin() + std::min(target - 1, names.size()), block);
  }
  return WriteAndSave(pDb, category, names);
}

CString CValmoBlkSortRecord::FindBlkSort(CString block, AcDbDatabase* pDb) {
  if (block.IsEmpty()) return CString();
  bool found = false;
  // The names are copied out first, so the dictionary is closed again before ReadCategory opens it
  // for each category in turn.
  for (const CString& category : CategoryNames(pDb, found)) {
    Names names;
    if (ReadCategory(pDb, category, names) && Contains(names, block)) return category;
  }
  return CString();
}

AcArray<AcDbObjectId> CValmoBlkSortRecord::GetXRecordData(CString category, AcDbDatabase* pDb) {
  AcArray<AcDbObjectId> ids;
  Names names;
  if (pDb == nullptr || !ReadCategory(pDb, category, names)) return ids;
  // The loop runs over its own copy of the list, so DelXRecordData can rewrite the stored one
  // meanwhile. Each name taken out costs a separate write and save.
  for (const CString& name : names) {
    const AcDbObjectId id = BlockRecordId(pDb, name);
    if (!id.isNull())
      ids.append(id);
    else
      DelXRecordData(category, name, pDb);  // the drawing no longer has that block
  }
  return ids;
}
