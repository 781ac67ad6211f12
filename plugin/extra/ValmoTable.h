// CValmoTable: an in-memory table of texts, field names and records, with look-up, update and sorting by column;
// CValmoRecord: one record, its texts in field order.
#pragma once

#include <afx.h>
#include <afxtempl.h>

#include "KorvelExport.h"

class KORVEL_API CValmoRecord : public CStringArray {
 public:
  CValmoRecord();
  CValmoRecord(const CValmoRecord& other);
  CValmoRecord(const CStringArray& other);
  ~CValmoRecord() override;

  CValmoRecord& operator=(const CValmoRecord& other);
  CValmoRecord& operator=(const CStringArray& other);
  // 1 when both hold the same texts in the same order (case-sensitive), else 0.
  int operator==(const CStringArray& other) const;

  void AssertValid() const override;
};

typedef CArray<CValmoRecord, CValmoRecord&> CValmoRecordArray;

// Records are not tied to the field list: a record may hold fewer or more texts than there are fields, and one
// shorter than a column never matches a key in that column. Indices outside the table change nothing.
class KORVEL_API CValmoTable {
 public:
  CValmoTable();
  CValmoTable(const CValmoTable& other);
  CValmoTable& operator=(const CValmoTable& other);
  virtual ~CValmoTable();

  // --- Field names ---
  void SetField(CStringArray& fields);
  CValmoRecord GetField();
  int GetFieldCount();
  CString GetFieldAt(int index);  // empty outside the fields
  void SetFieldAt(int index, CString name);
  // index < 0: nothing, 0; inside: inserted there; past the end: appended; the index it took.
  int InsertField(int index, CString name);
  void RemoveField(int index);
  void RemoveField(CString name);  // every field of that name
  int FindField(CString name);     // the first of that name, or -1

  // --- Records by index ---
  int GetSize();
  CValmoRecord GetRecord(int index);  // empty outside the records
  int AddRecord(CStringArray& record);
  int AddRecord(CValmoRecord& record);
  int InsertAt(int index, CStringArray& record);
  int SetRecord(int index, CStringArray& record);  // 0 outside the records, else 1
  int RemoveAt(int index);                         // 0 outside the records, else 1
  void RemoveAll(int withFields);

  // --- Values by index and column, or by field name ---
  CString GetRecord(int index, int column);
  CString GetRecord(CString field, int index);
  int SetRecordAt(int index, int column, CString value);
  int SetRecordAt(CString field, int index, CString value);

  // --- Records by the value in a column; each answers how many records it met, 0 for a negative column ---
  int SetRecordAt(int keyColumn, CString key, int column, CString value);
  int SetRecord(CValmoRecord& values, int column, CString key);
  int GetRecord(CValmoRecordArray& out, int column, CString key);  // appends to out
  int RemoveRecord(int column, CString key);
  // The first record holding key at column, or -1.
  int FindRecord(int column, CString key);
  // The first record holding keys[i] at columns[i] for every i, letter case ignored; -1 when none or when the
  // arrays differ in size.
  int FindRecord(const CUIntArray& columns, const CStringArray& keys);

  // Sorts by the column, as text or, with numeric non-zero, by the decimal number the text starts with (0 without);
  // records of equal keys keep their order, and a record shorter than the column sorts as an empty text.
  void Sort(int column, int ascending, int numeric);

 private:
  bool IsRecord(int index) const;
  // The value at column of record index, or null when the record is shorter.
  const CString* ValueAt(int index, int column) const;
  bool HoldsKey(int index, int column, const CString& key) const;
  void Permute(const int* order);

  CValmoRecord m_field;
  CValmoRecordArray m_records;
};
