// Smart pointers for open objects: each opens an object (by id, or a symbol table of a database, or a record by
// name) and closes it when it goes out of scope. Not copyable: one pointer owns one opening.
#pragma once

#include "dbdatabase.h"
#include "dbdict.h"
#include "dbmain.h"
#include "dbsymtb.h"

template <class T_OBJECT>
class AcDbObjectPointerBase {
 public:
  AcDbObjectPointerBase() = default;
  virtual ~AcDbObjectPointerBase() { closeInternal(); }
  AcDbObjectPointerBase(const AcDbObjectPointerBase&) = delete;
  AcDbObjectPointerBase& operator=(const AcDbObjectPointerBase&) = delete;

  // The open object, null when none is open.
  const T_OBJECT* object() const { return m_ptr; }
  T_OBJECT* object() { return m_ptr; }
  const T_OBJECT* operator->() const { return m_ptr; }
  T_OBJECT* operator->() { return m_ptr; }
  operator const T_OBJECT*() const { return m_ptr; }
  operator T_OBJECT*() { return m_ptr; }

  // eOk while an object is open; else why the last opening failed (eNullObjectPointer when none was tried).
  Acad::ErrorStatus openStatus() const { return m_status; }

  // Closes what is open, then opens the object of id as T_OBJECT (eNotThatKindOfClass for another class).
  Acad::ErrorStatus open(AcDbObjectId objId, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false) {
    closeInternal();
    T_OBJECT* pObj = nullptr;
    m_status = acdbOpenObject(pObj, objId, mode, openErased);
    if (m_status == Acad::eOk) m_ptr = pObj;
    return m_status;
  }

  // Takes over an object the caller opened (or made, not yet in a database); the caller's pointer becomes null.
  Acad::ErrorStatus acquire(T_OBJECT*& pObjToAcquire) {
    if (pObjToAcquire == nullptr) return Acad::eNullObjectPointer;
    closeInternal();
    m_ptr = pObjToAcquire;
    m_status = Acad::eOk;
    pObjToAcquire = nullptr;
    return Acad::eOk;
  }

  // Hands the open object to the caller, who closes it; this pointer then holds none.
  Acad::ErrorStatus release(T_OBJECT*& pReleasedObj) {
    if (m_status != Acad::eOk) return m_status;
    pReleasedObj = m_ptr;
    m_ptr = nullptr;
    m_status = Acad::eNullObjectPointer;
    return Acad::eOk;
  }

  // Closes the object now (one not in a database is deleted); eNullObjectPointer when none is open.
  Acad::ErrorStatus close() {
    if (m_status != Acad::eOk) return Acad::eNullObjectPointer;
    closeInternal();
    return Acad::eOk;
  }

  // Holds a new object of the class, not yet in a database (deleted at close unless added to one).
  Acad::ErrorStatus create() {
    closeInternal();
    m_ptr = new T_OBJECT;
    m_status = Acad::eOk;
    return Acad::eOk;
  }

 protected:
  AcDbObjectPointerBase(AcDbObjectId objId, AcDb::OpenMode mode, bool openErased) { open(objId, mode, openErased); }

  T_OBJECT* m_ptr = nullptr;
  Acad::ErrorStatus m_status = Acad::eNullObjectPointer;

 private:
  void closeInternal() {
    if (m_ptr != nullptr) {
      if (m_ptr->objectId().isNull())
        delete m_ptr;
      else
        m_ptr->close();
    }
    m_ptr = nullptr;
    m_status = Acad::eNullObjectPointer;
  }
};

template <class T_OBJECT>
class AcDbObjectPointer : public AcDbObjectPointerBase<T_OBJECT> {
 public:
  AcDbObjectPointer() = default;
  AcDbObjectPointer(AcDbObjectId objId, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false)
      : AcDbObjectPointerBase<T_OBJECT>(objId, mode, openErased) {}
};

typedef AcDbObjectPointer<AcDbDictionary> AcDbDictionaryPointer;
typedef AcDbObjectPointer<AcDbEntity> AcDbEntityPointer;

// A symbol table, opened by its id or as the table of its kind in a database.
template <class T_OBJECT>
class AcDbSymbolTablePointer : public AcDbObjectPointerBase<T_OBJECT> {
 public:
  AcDbSymbolTablePointer() = default;
  AcDbSymbolTablePointer(AcDbObjectId objId, AcDb::OpenMode mode = AcDb::kForRead)
      : AcDbObjectPointerBase<T_OBJECT>(objId, mode, false) {}
  AcDbSymbolTablePointer(AcDbDatabase* pDb, AcDb::OpenMode mode = AcDb::kForRead) { open(pDb, mode); }

  using AcDbObjectPointerBase<T_OBJECT>::open;
  // eNullObjectPointer without a database.
  Acad::ErrorStatus open(AcDbDatabase* pDb, AcDb::OpenMode mode = AcDb::kForRead) {
    this->close();
    if (pDb == nullptr) return this->m_status = Acad::eNullObjectPointer;
    T_OBJECT* pTable = nullptr;
    const Acad::ErrorStatus es = pDb->getSymbolTable(pTable, mode);
    return es != Acad::eOk ? this->m_status = es : this->acquire(pTable);
  }
};

typedef AcDbSymbolTablePointer<AcDbBlockTable> AcDbBlockTablePointer;
typedef AcDbSymbolTablePointer<AcDbLayerTable> AcDbLayerTablePointer;
typedef AcDbSymbolTablePointer<AcDbLinetypeTable> AcDbLinetypeTablePointer;
typedef AcDbSymbolTablePointer<AcDbTextStyleTable> AcDbTextStyleTablePointer;
typedef AcDbSymbolTablePointer<AcDbRegAppTable> AcDbRegAppTablePointer;
typedef AcDbSymbolTablePointer<AcDbViewTable> AcDbViewTablePointer;
typedef AcDbSymbolTablePointer<AcDbUCSTable> AcDbUCSTablePointer;

// A symbol table record, opened by its id or by its name in its table of a database.
template <class T_OBJECT>
class AcDbSymbolTableRecordPointer : public AcDbObjectPointerBase<T_OBJECT> {
 public:
  AcDbSymbolTableRecordPointer() = default;
  AcDbSymbolTableRecordPointer(AcDbObjectId objId, AcDb::OpenMode mode = AcDb::kForRead, bool openErased = false)
      : AcDbObjectPointerBase<T_OBJECT>(objId, mode, openErased) {}
  AcDbSymbolTableRecordPointer(const char* name, AcDbDatabase* pDb, AcDb::OpenMode mode = AcDb::kForRead,
                               bool openErased = false) {
    open(name, pDb, mode, openErased);
  }

  using AcDbObjectPointerBase<T_OBJECT>::open;
  // eNullObjectPointer without a name or database; eKeyNotFound when the table has no record of the name.
  Acad::ErrorStatus open(const char* name, AcDbDatabase* pDb, AcDb::OpenMode mode = AcDb::kForRead,
                         bool openErased = false) {
    this->close();
    if (name == nullptr || pDb == nullptr) return this->m_status = Acad::eNullObjectPointer;
    AcDbSymbolTablePointer<typename T_OBJECT::TableType> table(pDb, AcDb::kForRead);
    if (table.openStatus() != Acad::eOk) return this->m_status = table.openStatus();
    AcDbObjectId id;
    const Acad::ErrorStatus es = table->getAt(name, id, openErased);
    if (es != Acad::eOk) return this->m_status = es;
    table.close();
    return open(id, mode, openErased);
  }
};

typedef AcDbSymbolTableRecordPointer<AcDbBlockTableRecord> AcDbBlockTableRecordPointer;
typedef AcDbSymbolTableRecordPointer<AcDbLayerTableRecord> AcDbLayerTableRecordPointer;
typedef AcDbSymbolTableRecordPointer<AcDbLinetypeTableRecord> AcDbLinetypeTableRecordPointer;
typedef AcDbSymbolTableRecordPointer<AcDbTextStyleTableRecord> AcDbTextStyleTableRecordPointer;
typedef AcDbSymbolTableRecordPointer<AcDbRegAppTableRecord> AcDbRegAppTableRecordPointer;
typedef AcDbSymbolTableRecordPointer<AcDbViewTableRecord> AcDbViewTableRecordPointer;
typedef AcDbSymbolTableRecordPointer<AcDbUCSTableRecord> AcDbUCSTableRecordPointer;
