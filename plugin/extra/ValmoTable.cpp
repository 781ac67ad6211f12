// CValmoTable and CValmoRecord. Sorting orders an index by the keys and then moves the records once, so that it
// costs what a sort of the keys costs.
#include "ValmoTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "DecimalText.h"

// --- CValmoRecord ---

CValmoRecord::CValmoRecord() {}

CValmoRecord::CValmoRecord(const CValmoRecord& other) : CStringArray() { Copy(other); }

CValmoRecord::CValmoRecord(const CStringArray& other) { Copy(other); }

CValmoRecord::~CValmoRecord() {}

CValmoRecord& CValmoRecord::operator=(const CValmoRecord& other) {
  Copy(other);  // Copy ignores self-assignment
  return *this;
}

CValmoRecord& CValmoRecord::operator=(const CStringArray& other) {
  Copy(other);
  return *this;
}

int CValmoRecord::operator==(const CStringArray& other) const {
  // Sizes are compared first, so the loop's index is good for both records; {"a"} and {"a", ""}
  // are unequal.
  if (GetSize() != other.GetSize()) return 0;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (GetAt(i).Compare(other.GetAt(i)) != 0) return 0;
  }
  return 1;
}

void CValmoRecord::AssertValid() const {}

// --- CValmoTable: fields ---

CValmoTable::CValmoTable() {}

CValmoTable::CValmoTable(const CValmoTable& other) : m_field(other.m_field) { m_records.Copy(other.m_records); }

CValmoTable& CValmoTable::operator=(const CValmoTable& other) {
  // CArray::Copy expects a source other than the array itself, so a table assigned to itself
  // leaves early.
  if (this == &other) return *this;
  m_field = other.m_field;
  m_records.Copy(other.m_records);
  return *this;
}

CValmoTable::~CValmoTable() { m_records.RemoveAll(); }

void CValmoTable::SetField(CStringArray& fields) { m_field = fields; }

CValmoRecord CValmoTable::GetField() { return m_field; }

int CValmoTable::GetFieldCount() { return (int)m_field.GetSize(); }

CString CValmoTable::GetFieldAt(int index) {
  if (index < 0 || index >= m_field.GetSize()) return CString();
  return m_field[index];
}

void CValmoTable::SetFieldAt(int index, CString name) {
  if (index >= 0 && index < m_field.GetSize()) m_field[index] = name;
}

// Only the list of names shifts; the texts of the records stay in their columns. With three
// fields, index 7 appends and answers 3.
int CValmoTable::InsertField(int index, CString name) {
  if (index < 0) return 0;
  if (index < m_field.GetSize()) {
    m_field.InsertAt(index, name);
    return index;
  }
  return (int)m_field.Add(name);
}

void CValmoTable::RemoveField(int index) {
  if (index >= 0 && index < m_field.GetSize()) m_field.RemoveAt(index);
}

void CValmoTable::RemoveField(CString name) {
  // Runs from the end because RemoveAt moves the later names down: going forward, the second of
  // two neighbouring equal names would be skipped.
  for (INT_PTR i = m_field.GetSize() - 1; i >= 0; --i) {
    if (m_field[i].Compare(name) == 0) m_field.RemoveAt(i);
  }
}

// Letter case counts. The overloads that take a field name resolve it here, so of two fields with
// one name they reach the first.
int CValmoTable::FindField(CString name) {
  for (INT_PTR i = 0; i < m_field.GetSize(); ++i) {
    if (m_field[i].Compare(name) == 0) return (int)i;
  }
  return -1;
}

// --- Records by index ---

bool CValmoTable::IsRecord(int index) const { return index >= 0 && index < m_records.GetSize(); }

// The bounds check that the look-ups and updates by column rest on. The pointer leads into the
// record's own storage, so it holds only until that text, the record or the array of records
// changes.
const CString* CValmoTable::ValueAt(int index, int column) const {
  if (!IsRecord(index) || column < 0) return NULL;
  const CValmoRecord& record = m_records[index];
  return column < record.GetSize() ? &record[column] : NULL;
}

bool CValmoTable::HoldsKey(int index, int column, const CString& key) const {
  // A missing value is not an empty one: an empty key matches a stored empty text but not a record
  // too short for the column.
  const CString* value = ValueAt(index, column);
  return value && value->Compare(key) == 0;
}

int CValmoTable::GetSize() { return (int)m_records.GetSize(); }

CValmoRecord CValmoTable::GetRecord(int index) { return IsRecord(index) ? m_records[index] : CValmoRecord(); }

int CValmoTable::AddRecord(CStringArray& record) {
  // The array's Add takes a non-const CValmoRecord&, which a plain CStringArray is not, so the
  // texts go through a named record first.
  CValmoRecord copy(record);
  return (int)m_records.Add(copy);
}

int CValmoTable::AddRecord(CValmoRecord& record) { return (int)m_records.Add(record); }

int CValmoTable::InsertAt(int index, CStringArray& record) {
  if (index < 0) return 0;
  CValmoRecord copy(record);
  if (index < m_records.GetSize()) {
    m_records.InsertAt(index, copy);
    return index;
  }
  return (int)m_records.Add(copy);
}

int CValmoTable::SetRecord(int index, CStringArray& record) {
  if (!IsRecord(index)) return 0;
  m_records[index] = record;
  return 1;
}

int CValmoTable::RemoveAt(int index) {
  if (!IsRecord(index)) return 0;
  m_records.RemoveAt(index);
  return 1;
}

void CValmoTable::RemoveAll(int withFields) {
  m_records.RemoveAll();
  if (withFields) m_field.RemoveAll();
}

// --- Values ---

CString CValmoTable::GetRecord(int index, int column) {
  // Reading is limited by the field list as well as by the record: with three fields, column 3
  // reads as empty even where the record holds a fourth text.
  if (column >= m_field.GetSize()) return CString();
  const CString* value = ValueAt(index, column);
  return value ? *value : CString();
}

CString CValmoTable::GetRecord(CString field, int index) {
  int column = FindField(field);
  return column >= 0 ? GetRecord(index, column) : CString();
}

int CValmoTable::SetRecordAt(int index, int column, CString value) {
  if (!ValueAt(index, column)) return 0;
  m_records[index][column] = value;
  return 1;
}

int CValmoTable::SetRecordAt(CString field, int index, CString value) {
  int column = FindField(field);
  return column >= 0 ? SetRecordAt(index, column, value) : 0;
}

// --- Records by key ---

int CValmoTable::SetRecordAt(int keyColumn, CString key, int column, CString value) {
  if (keyColumn < 0 || column < 0) return 0;
  int changed = 0;
  for (int i = 0; i < GetSize(); ++i) {
    // A record counts only when it holds the key and is also long enough to have the target
    // column; a short one is not lengthened.
    if (HoldsKey(i, keyColumn, key) && ValueAt(i, column)) {
      m_records[i][column] = value;
      ++changed;
    }
  }
  return changed;
}

int CValmoTable::SetRecord(CValmoRecord& values, int column, CString key) {
  if (column < 0) return 0;
  CValmoRecord copy(values);  // values may be one of the records replaced
  int replaced = 0;
  for (int i = 0; i < GetSize(); ++i) {
    if (HoldsKey(i, column, key)) {
      m_records[i] = copy;
      ++replaced;
    }
  }
  return replaced;
}

int CValmoTable::GetRecord(CValmoRecordArray& out, int column, CString key) {
  if (column < 0) return 0;
  int found = 0;
  for (int i = 0; i < GetSize(); ++i) {
    if (HoldsKey(i, column, key)) {
      out.Add(m_records[i]);
      ++found;
    }
  }
  return found;
}

int CValmoTable::RemoveRecord(int column, CString key) {
  // Unlike the other operations by key, this one also wants a field at the column; past the field
  // list nothing is removed.
  if (column < 0 || column >= m_field.GetSize()) return 0;
  int removed = 0;
  // Backwards, so that a removal shifts only records already tested.
  for (int i = GetSize() - 1; i >= 0; --i) {
    if (HoldsKey(i, column, key)) {
      m_records.RemoveAt(i);
      ++removed;
    }
  }
  return removed;
}

int CValmoTable::FindRecord(int column, CString key) {
  if (column < 0) return -1;
  for (int i = 0; i < GetSize(); ++i) {
    if (HoldsKey(i, column, key)) return i;
  }
  return -1;
}

int CValmoTable::FindRecord(const CUIntArray& columns, const CStringArray& keys) {
  // Two empty arrays set no condition, so the first record matches; an empty table still gives -1.
  if (columns.GetSize() != keys.GetSize()) return -1;
  for (int i = 0; i < GetSize(); ++i) {
    bool all = true;
    for (INT_PTR k = 0; all && k < columns.GetSize(); ++k) {
      // Columns come unsigned while ValueAt takes an int; one above INT_MAX is a mismatch instead
      // of being narrowed to another number.
      const CString* value = columns[k] <= (UINT)INT_MAX ? ValueAt(i, (int)columns[k]) : NULL;
      all = value && value->CompareNoCase(keys[k]) == 0;
    }
    if (all) return i;
  }
  return -1;
}

// --- Sorting ---

namespace {

template <class Key>
struct SortEntry {
  Key key;
  int index;
};

// The positions of the records in sorted order, by a three-way comparison of the keys. Records of equal keys keep
// their order: the index breaks the tie, which lets an in-place sort do what a stable one would.
template <class Key, class Compare>
std::vector<int> SortedOrder(std::vector<SortEntry<Key>>& entries, bool ascending, Compare compare) {
  const int sign = ascending ? 1 : -1;
  std::sort(entries.begin(), entries.end(), [&](const SortEntry<Key>& a, const SortEntry<Key>& b) {
    // The sign turns the key comparison only, not the index test, so ties keep their order when
    // descending too: keys 3, 5, 3 sorted descending give the order 1, 0, 2.
    const int c = sign * compare(a.key, b.key);
    return c < 0 || (c == 0 && a.index < b.index);
  });
  std::vector<int> order(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].index;
  return order;
}

}  // namespace

// Puts the record at order[p] at position p for every p. The texts are moved out in the new order, then back into
// the records one after the other: no text is copied, and the records' scattered places are visited once each.
void CValmoTable::Permute(const int* order) {
  // order must name each position from 0 to size - 1 once, since a record named twice would have
  // had its texts moved out already.
  const int size = GetSize();
  std::vector<CString> texts;
  texts.reserve((size_t)size * (size_t)m_field.GetSize());
  std::vector<INT_PTR> lengths((size_t)size);
  for (int p = 0; p < size; ++p) {
    CValmoRecord& from = m_records[order[p]];
    // Lengths travel with the texts, as records may differ in size: records of 2, 1 and 2 texts in
    // the order 1, 0, 2 give lengths 1, 2, 2, and the first record shrinks to one text below.
    lengths[p] = from.GetSize();
    for (INT_PTR i = 0; i < lengths[p]; ++i) texts.push_back(std::move(from[i]));
  }
  size_t next = 0;
  // Starts only after every text has been moved out, so what it writes over is already held in
  // texts.
  for (int p = 0; p < size; ++p) {
    CValmoRecord& to = m_records[p];
    if (to.GetSize() != lengths[p]) to.SetSize(lengths[p]);
    for (INT_PTR i = 0; i < lengths[p]; ++i) to[i] = std::move(texts[next++]);
  }
}

void CValmoTable::Sort(int column, int ascending, int numeric) {
  int size = GetSize();
  // A column past the end of every record is let through: all keys are then equal and the order
  // stays as it was.
  if (column < 0 || size < 2) return;
  std::vector<int> order;
  if (numeric) {
    std::vector<SortEntry<double>> entries((size_t)size);
    for (int i = 0; i < size; ++i) {
      const CString* value = ValueAt(i, column);
      int used = 0;
      entries[i] = {value ? ReadLeadingDecimal(*value, used) : 0.0, i};
    }
    order = SortedOrder(entries, ascending != 0, [](double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); });
  } else {
    // The keys point into the records' own buffers, which holds because no record is touched until
    // Permute, and that needs just the positions. As text "10" comes before "9"; the numeric
    // branch puts 9 first.
    std::vector<SortEntry<LPCSTR>> entries((size_t)size);
    for (int i = 0; i < size; ++i) {
      const CString* value = ValueAt(i, column);
      entries[i] = {value ? value->GetString() : "", i};
    }
    // Byte order is the order of code page 936's characters, as the multi-byte comparison gives it.
    order = SortedOrder(entries, ascending != 0, [](LPCSTR a, LPCSTR b) { return strcmp(a, b); });
  }
  Permute(order.data());
}
