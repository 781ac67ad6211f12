// AcDbHostApplicationServices: what the host offers the database, chiefly the working database and file search.
#pragma once

#include <string>
#include <vector>
#include "dbmain.h"

class PF_API AcDbHostApplicationServices : public AcRxObject {
 public:
  enum FindFileHint {
    kDefault = 0,
    kFontFile,
    kCompiledShapeFile,
    kTrueTypeFontFile,
    kEmbeddedImageFile,
    kXRefDrawing,
    kPatternFile,
    kARXApplication,
    kFontMapFile,
    kUnderlayFile
  };

  AcDbHostApplicationServices() = default;
  ~AcDbHostApplicationServices() override;

  // The database that commands and the helpers work on; null before a drawing is open.
  virtual AcDbDatabase* workingDatabase() const { return mWorkingDatabase; }
  virtual void setWorkingDatabase(AcDbDatabase* pDatabase) { mWorkingDatabase = pDatabase; }
  // The full name (Windows form) of a file found as given, beside the drawing or on the support path.
  virtual Acad::ErrorStatus findFile(char* pcFullPathOut, int nBufferLength, const char* pcFilename,
                                     AcDbDatabase* pDb = nullptr, FindFileHint hint = kDefault);
  virtual const char* program() { return "acad"; }
  virtual const char* product() { return "AutoCAD"; }
  virtual const char* companyName() { return "Autodesk"; }

 private:
  // The support folders (Windows form), searched in order by findFile; the host sets them (PfHostAccess,
  // pfhostaccess.h).
  friend class PfHostAccess;
  void pfSetSupportPath(const std::vector<std::string>& folders) { mSupportPath = folders; }
  const std::vector<std::string>& pfSupportPath() const { return mSupportPath; }

  AcDbDatabase* mWorkingDatabase = nullptr;
  std::vector<std::string> mSupportPath;
};

PF_API AcDbHostApplicationServices* acdbHostApplicationServices();
// Loads a linetype (or "*" for all) from a linetype file into pDb, the working database when null.
PF_API Acad::ErrorStatus acdbLoadLineTypeFile(const char* ltname, const char* fname, AcDbDatabase* pDb = nullptr);
PF_API Acad::ErrorStatus acdbSetHostApplicationServices(AcDbHostApplicationServices* pServices);
// The working database's current space, layer etc. live in AcDbDatabase; these ask the host for it.
inline AcDbDatabase* acdbCurDwg() { return acdbHostApplicationServices()->workingDatabase(); }
