// supportbuild: data files of the installation from text in the repository.
//   supportbuild cp936 <utf8 text> <output>        the text in code page 936, as the plug-in reads it
//   supportbuild templates <symbols.txt> <folder>  the template drawings the symbol description names
//   supportbuild paletteimages <TwDb.mdb> <template folder> <folder>
//                                                  the block palette's pictures: <Type>\<ProName>.bmp per device
//                                                  kind of the catalogue, drawn from its template symbol (a
//                                                  kind without one gets none, with a note)
// Paths are host paths in UTF-8.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <windows.h>

#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbpl.h>
#include <dbsymtb.h>
#include <pfblockicon.h>
#include <sqlite3.h>

namespace {

// Turns repository text and the device catalogue into files the installation needs, one subcommand
// per run. Text is read as UTF-8 and converted to GBK before it reaches a drawing database. The
// template path parses the whole description into in-memory drawings, each fed line by line
// through its current layer and open block, and saves them after the last line has parsed. The
// picture path loads the catalogue, renders block icons from saved templates into a map keyed by
// GBK name, and joins the two by device name, so the templates must exist before it runs.
const double kPi = 3.14159265358979323846;

// Binary mode keeps the bytes as they are, including CR LF pairs. An empty file succeeds with an
// empty text; false means the file could not be opened.
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  text = out.str();
  return true;
}

// UTF-8 to code page 936 through the Windows stand-in's conversions.
bool ToGbk(const std::string& utf8, std::string& gbk) {
  // The Windows conversions treat a length of zero as an error, so empty text has to be answered
  // here as a success.
  if (utf8.empty()) {
    gbk.clear();
    return true;
  }
  // With MB_ERR_INVALID_CHARS, malformed UTF-8 gives 0 here and the conversion is refused. The
  // second call can drop the flag because the same bytes have already passed.
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), NULL, 0);
  if (wide <= 0) return false;
  std::vector<WCHAR> buffer(size_t(wide) + 1);
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), buffer.data(), wide);
  // Windows sets this when a character has no place in code page 936 and a default character would
  // replace it. The sizing call already reports it, so lossy text is refused before gbk is
  // changed. Example: one common Chinese character is 3 bytes in UTF-8, 1 WCHAR in the buffer and
  // 2 bytes in GBK.
  BOOL lost = FALSE;
  const int bytes = WideCharToMultiByte(936, 0, buffer.data(), wide, NULL, 0, NULL, &lost);
  if (bytes <= 0 || lost) return false;
  gbk.assign(size_t(bytes), '\0');
  WideCharToMultiByte(936, 0, buffer.data(), wide, &gbk[0], bytes, NULL, NULL);
  return true;
}

// A host path as the drawing stand-in takes it: drive Z: is the root.
std::string WindowsPath(const std::string& hostGbk) {
  // The drive is put straight in front, so the path should be absolute: /out/a.dwg becomes
  // Z:\out\a.dwg. Replacing byte by byte cannot split a GBK character, because the second byte of
  // a pair starts at 0x40 and '/' is 0x2F.
  std::string path = "Z:" + hostGbk;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

int Cp936(const std::string& in, const std::string& out) {
  std::string text, gbk;
  if (!ReadFile(in, text)) {
    std::cerr << "supportbuild: cannot read " << in << "\n";
    return 1;
  }
  if (!ToGbk(text, gbk)) {
    std::cerr << "supportbuild: " << in << " is not UTF-8 text that code page 936 can hold\n";
    return 1;
  }
  // Opened after the conversion has succeeded, because trunc empties an existing output: bad input
  // leaves the former file as it was.
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << gbk;
  return file.good() ? 0 : 1;
}

// The applications under which a symbol's record keeps its hand-drawn connection points.
const char* const kInputPointsApp = "输入连接点";
const char* const kOutputPointsApp = "输出连接点";

// One template drawing under construction.
class TemplateDrawing {
 public:
  // The database is created with its default tables, which the layer, block and application
  // methods below then extend.
  explicit TemplateDrawing(std::string fileGbk) : mFile(std::move(fileGbk)), mDb(new AcDbDatabase) {}

  const std::string& File() const { return mFile; }

  // Makes the named layer current for entities added later. A layer the drawing already has is
  // reused through the id getAt stores in mLayer, and its colour stays as first set.
  bool SetLayer(const std::string& name, int colour) {
    AcDbLayerTable* table = nullptr;
    if (mDb->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return false;
    if (table->getAt(name.c_str(), mLayer) != Acad::eOk) {
      auto* layer = new AcDbLayerTableRecord;
      layer->setName(name.c_str());
      AcCmColor color;
      color.setColorIndex(Adesk::UInt16(colour));
      layer->setColor(color);
      // Until add succeeds the table does not own the record, so a failure deletes it; after
      // success it must be closed, not deleted. The other methods here follow the same rule.
      if (table->add(mLayer, layer) != Acad::eOk) {
        delete layer;
        table->close();
        return false;
      }
      layer->close();
    }
    table->close();
    return true;
  }

  // Opens a new block as the target of Add and AddConnectionPoint. A name the drawing already has
  // is refused, so a symbol cannot be defined twice in one drawing.
  bool StartBlock(const std::string& name) {
    AcDbBlockTable* table = nullptr;
    if (mDb->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return false;
    auto* block = new AcDbBlockTableRecord;
    block->setName(name.c_str());
    const bool added = !table->has(name.c_str()) && table->add(mBlock, block) == Acad::eOk;
    table->close();
    if (!added) {
      delete block;
      return false;
    }
    // The record is closed here and reopened through mBlock for each entity, so no block stays
    // open between description lines.
    block->close();
    return true;
  }

  // Takes ownership of the entity in every case: the block owns it after a successful append,
  // otherwise it is deleted here. Callers can pass a fresh object and must not touch it
  // afterwards. It fails when no block is open.
  bool Add(AcDbEntity* entity) {
    AcDbBlockTableRecord* block = nullptr;
    if (mBlock.isNull() || acdbOpenObject(block, mBlock, AcDb::kForWrite) != Acad::eOk) {
      delete entity;
      return false;
    }
    // Without a layer line before it, the entity keeps the layer it was constructed with.
    if (!mLayer.isNull()) entity->setLayer(mLayer);
    const bool added = block->appendAcDbEntity(entity) == Acad::eOk;
    block->close();
    if (added)
      entity->close();
    else
      delete entity;
    return added;
  }

  // A hand-drawn connection point of the block, kept on its record under the application (input or output
  // points) as the pair of texts the connection-point dialog writes: x and y in decimal units, 4 places.
  bool AddConnectionPoint(const char* app, double x, double y) {
    if (mBlock.isNull()) return false;
    char text[64];
    // Coordinates are stored flat, x before y, and later points follow: (2.5, 0) and then (10, -1)
    // give 2.5000, 0.0000, 10.0000, -1.0000. A reader has to take them in pairs.
    for (double value : {x, y}) {
      std::snprintf(text, sizeof text, "%.4f", value);
      mConnectionPoints[app].push_back(text);
    }
    return true;
  }

  // Ends the block with its connection points and its preview icon, which the palette and the block previews show.
  bool EndBlock() {
    AcDbBlockTableRecord* block = nullptr;
    if (mBlock.isNull() || acdbOpenObject(block, mBlock, AcDb::kForWrite) != Acad::eOk) return false;
    // A failure to write the points is remembered instead of returned at once, so that the icon
    // step, the close and the reset of mBlock still happen and the record is not left open for
    // writing.
    bool written = true;
    if (!mConnectionPoints.empty()) {
      resbuf* chain = ConnectionPointsData();
      written = chain != nullptr && block->setXData(chain) == Acad::eOk;
      acutRelRb(chain);
      // The points belong to this block; left in place they would also be written on the next one.
      mConnectionPoints.clear();
    }
    const bool drawn = pfUpdateBlockIcon(block) == Acad::eOk;
    block->close();
    // From here primitives and a second end are refused until StartBlock opens another block.
    mBlock.setNull();
    return written && drawn;
  }

  bool Save(const std::string& folder) { return mDb->saveAs(WindowsPath(folder + "/" + mFile).c_str()) == Acad::eOk; }

 private:
  // Extended data is accepted only under an application name found in the drawing's own
  // registration table, so the name is added there before the chain uses it. A name already
  // registered counts as success.
  bool RegisterApp(const std::string& app) {
    AcDbRegAppTable* table = nullptr;
    if (mDb->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) return false;
    bool registered = table->has(app.c_str());
    if (!registered) {
      auto* record = new AcDbRegAppTableRecord;
      record->setName(app.c_str());
      registered = table->add(record) == Acad::eOk;
      if (registered)
        record->close();
      else
        delete record;
    }
    table->close();
    return registered;
  }

  // (1001 app)(1000 x)(1000 y)... for each application, input points first; null when one cannot be had.
  resbuf* ConnectionPointsData() {
    resbuf* head = nullptr;
    // Points at the link the next item goes into: first head, then the rbnext of the item added
    // last. The chain grows in order without a special case for its first item.
    resbuf** next = &head;
    auto append = [&next](resbuf* item) {
      if (item == nullptr) return false;
      *next = item;
      next = &item->rbnext;
      return true;
    };
    // The fixed list sets the order, since the map would sort by the bytes of the names. An
    // application without points is skipped and leaves no bare 1001 group.
    for (const char* app : {kInputPointsApp, kOutputPointsApp}) {
      auto points = mConnectionPoints.find(app);
      if (points == mConnectionPoints.end()) continue;
      bool built = RegisterApp(app) && append(acutBuildList(1001, app, 0));
      // Once one step fails, the short circuit stops further items from being built, so whatever
      // exists hangs on head and is released below. One input point at (2.5, 0) gives three items:
      // 1001 with the application, then 1000 with 2.5000 and 1000 with 0.0000.
      for (const std::string& text : points->second) built = built && append(acutBuildList(1000, text.c_str(), 0));
      if (!built) {
        acutRelRb(head);
        return nullptr;
      }
    }
    return head;
  }

  // Coordinate texts of the block under construction, by application name; EndBlock empties it.
  std::map<std::string, std::vector<std::string>> mConnectionPoints;
  // File name in GBK, without a folder; Save puts the folder in front.
  std::string mFile;
  std::unique_ptr<AcDbDatabase> mDb;
  // Current layer, null until the first SetLayer. It carries over from one block to the next
  // within the drawing.
  AcDbObjectId mLayer;
  // The block being filled, null outside a StartBlock and EndBlock pair; the null id is what makes
  // stray lines fail.
  AcDbObjectId mBlock;
};

// With centred modes AutoCAD places text by its alignment point and not by its position, so the
// point has to be set as well as the modes. The caller takes over the new entity.
AcDbText* CentredText(double x, double y, double height, const std::string& text) {
  auto* entity = new AcDbText(AcGePoint3d(x, y, 0), text.c_str(), AcDbObjectId::kNull, height);
  entity->setHorizontalMode(AcDb::kTextCenter);
  entity->setVerticalMode(AcDb::kTextVertMid);
  entity->setAlignmentPoint(AcGePoint3d(x, y, 0));
  return entity;
}

// One primitive line of a symbol; false when it cannot be read.
bool AddPrimitive(TemplateDrawing& drawing, const std::string& kind, std::istringstream& fields) {
  double a = 0, b = 0, c = 0, d = 0;
  if (kind == "line" && fields >> a >> b >> c >> d)
    return drawing.Add(new AcDbLine(AcGePoint3d(a, b, 0), AcGePoint3d(c, d, 0)));
  if (kind == "circle" && fields >> a >> b >> c)
    return drawing.Add(new AcDbCircle(AcGePoint3d(a, b, 0), AcGeVector3d(0, 0, 1), c));
  // The angles are given in degrees and AcDbArc takes radians: 90 becomes 90 * kPi / 180, about
  // 1.5708.
  if (kind == "arc") {
    double start = 0, end = 0;
    if (fields >> a >> b >> c >> start >> end)
      return drawing.Add(new AcDbArc(AcGePoint3d(a, b, 0), c, start * kPi / 180, end * kPi / 180));
    return false;
  }
  // The four numbers are two opposite corners. 0 0 10 5 gives the vertices (0,0), (10,0), (10,5),
  // (0,5), and closing the polyline draws the fourth side.
  if (kind == "rect" && fields >> a >> b >> c >> d) {
    auto* outline = new AcDbPolyline;
    outline->addVertexAt(0, AcGePoint2d(a, b));
    outline->addVertexAt(1, AcGePoint2d(c, b));
    outline->addVertexAt(2, AcGePoint2d(c, d));
    outline->addVertexAt(3, AcGePoint2d(a, d));
    outline->setClosed(true);
    return drawing.Add(outline);
  }
  std::string text, tag, prompt;
  // The stream reads one word, so a text cannot contain blanks. The same holds for the tag, prompt
  // and default of an attdef.
  if (kind == "text" && fields >> a >> b >> c >> text) return drawing.Add(CentredText(a, b, c, text));
  if (kind == "inpoint" && fields >> a >> b) return drawing.AddConnectionPoint(kInputPointsApp, a, b);
  if (kind == "outpoint" && fields >> a >> b) return drawing.AddConnectionPoint(kOutputPointsApp, a, b);
  // The line gives tag, prompt and then default text, while the constructor takes the default text
  // first.
  if (kind == "attdef" && fields >> a >> b >> c >> tag >> prompt >> text) {
    auto* definition = new AcDbAttributeDefinition(AcGePoint3d(a, b, 0), text.c_str(), tag.c_str(), prompt.c_str());
    definition->setHeight(c);
    definition->setHorizontalMode(AcDb::kTextCenter);
    definition->setAlignmentPoint(AcGePoint3d(a, b, 0));
    return drawing.Add(definition);
  }
  // Reached by an unknown kind and by a known one whose fields are missing or not numbers; the
  // caller reports both with the line number.
  return false;
}

int Templates(const std::string& description, const std::string& folder) {
  std::string utf8, text;
  // The whole description is converted before it is split, so names, texts and file names reach
  // the drawings in GBK.
  if (!ReadFile(description, utf8) || !ToGbk(utf8, text)) {
    std::cerr << "supportbuild: cannot read " << description << "\n";
    return 1;
  }
  std::vector<std::unique_ptr<TemplateDrawing>> drawings;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream fields(line);
    std::string kind, name;
    // Blank lines and # comments are skipped after number was raised, so reported line numbers
    // match the file.
    if (!(fields >> kind) || kind[0] == '#') continue;
    bool ok = true;
    // A drawing line without a name falls through: it fails as a line before any drawing, or as an
    // unknown primitive after one.
    if (kind == "drawing" && fields >> name) {
      drawings.emplace_back(new TemplateDrawing(name));
    } else if (drawings.empty()) {
      ok = false;
    } else if (kind == "layer") {
      int colour = 7;
      ok = fields >> name >> colour && drawings.back()->SetLayer(name, colour);
    } else if (kind == "block") {
      ok = fields >> name && drawings.back()->StartBlock(name);
    } else if (kind == "end") {
      ok = drawings.back()->EndBlock();
    } else {
      ok = AddPrimitive(*drawings.back(), kind, fields);
    }
    if (!ok) {
      std::cerr << "supportbuild: " << description << ":" << number << ": cannot use this line\n";
      return 1;
    }
  }
  std::string folderGbk;
  ToGbk(folder, folderGbk);
  // Saving starts after the last line was accepted, so a bad line leaves the folder untouched. If
  // a save fails, drawings saved before it remain.
  for (const auto& drawing : drawings)
    if (!drawing->Save(folderGbk)) {
      std::cerr << "supportbuild: cannot write a template drawing into " << folder << "\n";
      return 1;
    }
  return 0;
}

// One catalogue row: proName selects the symbol and names the picture file, type names the
// subfolder it goes into.
struct DeviceKind {
  std::string proName;  // UTF-8, as the database keeps it
  std::string type;
};

bool ReadCatalogue(const std::string& database, std::vector<DeviceKind>& kinds) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    return false;
  }
  sqlite3_stmt* query = nullptr;
  bool ok =
      sqlite3_prepare_v2(db, "SELECT ProName, Type FROM InDoorDevTbl ORDER BY ID", -1, &query, nullptr) == SQLITE_OK;
  while (ok && sqlite3_step(query) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
    // A row lacking either value could not form a picture path and is left out. The strings are
    // copied here because SQLite's pointers last only until the next step.
    if (name != nullptr && type != nullptr && *name && *type) kinds.push_back({name, type});
  }
  // The statement has to go before the connection, since sqlite3_close refuses while one is still
  // open.
  sqlite3_finalize(query);
  sqlite3_close(db);
  return ok;
}

// The symbols of every template drawing of the folder, as the host's block icons: name (GBK) to its picture.
bool ReadSymbolIcons(const std::string& folder, std::map<std::string, AcDbBlockTableRecord::PreviewIcon>& icons) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".dwg") continue;
    std::string fileGbk;
    if (!ToGbk(entry.path().string(), fileGbk)) return false;
    // False leaves out the default tables: readDwgFile needs an empty database to fill.
    std::unique_ptr<AcDbDatabase> db(new AcDbDatabase(false));
    if (db->readDwgFile(WindowsPath(fileGbk).c_str()) != Acad::eOk) return false;
    AcDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
    AcDbBlockTableIterator* it = nullptr;
    table->newIterator(it);
    for (; it != nullptr && !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      const char* name = nullptr;
      AcDbBlockTableRecord::PreviewIcon icon;
      // When two drawings hold a block of the same name, the one read later replaces the earlier,
      // and directory order is not specified. A block that cannot be rendered gets no entry, so
      // its device kind ends in the note of PaletteImages.
      if (record->getName(name) == Acad::eOk && pfRenderBlockIcon(record, icon) == Acad::eOk) icons[name] = icon;
      record->close();
    }
    delete it;
    table->close();
  }
  // A folder that cannot be opened makes the loop run zero times with error set, which is told
  // apart here from a folder without drawings.
  return !error;
}

// A block icon is a device-independent bitmap without its file header: the file adds it.
bool WriteBitmap(const std::filesystem::path& file, const AcDbBlockTableRecord::PreviewIcon& icon) {
  const uint32_t headerSize = 14;
  // The bitmap starts with its info header, whose first field is its own size, low byte first; two
  // bytes are enough for it.
  const uint32_t infoSize = uint32_t(icon[0]) | uint32_t(icon[1]) << 8;
  // The pixels follow both headers and a colour table of 256 entries of 4 bytes. With a 40-byte
  // info header this is 14 + 40 + 1024 = 1078.
  const uint32_t bitsOffset = headerSize + infoSize + 256 * 4;
  const uint32_t fileSize = headerSize + uint32_t(icon.length());
  std::string bytes = "BM";
  // The zero fills the two reserved 16-bit fields of the file header. Values go out low byte first
  // whatever the host's order: 1078 is written as 36 04 00 00 in hexadecimal.
  for (uint32_t value : {fileSize, 0u, bitsOffset})
    for (int i = 0; i < 4; ++i) bytes += char(value >> (8 * i));
  for (int i = 0; i < icon.length(); ++i) bytes += char(icon[i]);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  return out.good();
}

int PaletteImages(const std::string& database, const std::string& templates, const std::string& folder) {
  std::vector<DeviceKind> kinds;
  if (!ReadCatalogue(database, kinds)) {
    std::cerr << "supportbuild: cannot read the catalogue of " << database << "\n";
    return 1;
  }
  std::map<std::string, AcDbBlockTableRecord::PreviewIcon> icons;
  if (!ReadSymbolIcons(templates, icons)) {
    std::cerr << "supportbuild: cannot read the template drawings of " << templates << "\n";
    return 1;
  }
  for (const DeviceKind& kind : kinds) {
    std::string nameGbk;
    // The icons are keyed by block names in GBK, so the lookup needs the converted name, while the
    // picture's path below keeps the UTF-8 one.
    ToGbk(kind.proName, nameGbk);
    const auto icon = icons.find(nameGbk);
    if (icon == icons.end()) {
      // A kind the catalogue holds without a symbol (a wire type added by a designer) has no picture to show.
      std::cout << "supportbuild: note: no template symbol draws the device kind " << kind.proName
                << ", so it gets no palette picture\n";
      continue;
    }
    const std::filesystem::path typeFolder = std::filesystem::path(folder) / kind.type;
    std::error_code error;
    // An existing folder is no error here, so kinds sharing a type can share its folder.
    std::filesystem::create_directories(typeFolder, error);
    if (error || !WriteBitmap(typeFolder / (kind.proName + ".bmp"), icon->second)) {
      std::cerr << "supportbuild: cannot write the picture of " << kind.proName << " into " << folder << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  // argc counts the program name too, so 4 means the command and two paths. A wrong number of
  // arguments falls through to the usage text and exit code 2, while a failed command returns 1.
  if (argc == 4 && command == "cp936") return Cp936(argv[2], argv[3]);
  if (argc == 4 && command == "templates") return Templates(argv[2], argv[3]);
  if (argc == 5 && command == "paletteimages") return PaletteImages(argv[2], argv[3], argv[4]);
  std::cerr << "usage: supportbuild cp936 <utf8 text> <output> | templates <symbols.txt> <folder> | "
               "paletteimages <TwDb.mdb> <template folder> <folder>\n";
  return 2;
}
