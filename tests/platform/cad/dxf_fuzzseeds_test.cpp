// What the DXF fuzz target starts from: its seed files and its dictionary of words between them lead the reader
// into every section of a drawing, so that mutations of each section's records get tried.
#include <pfdbaccess.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "dxf_fixture.h"

namespace {

const char* const kSections[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};

std::string FuzzFile(const std::string& name) { return std::string(VALMO_TEST_SOURCE_DIR) + "/../fuzz/" + name; }

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The section names of a DXF text: the value after each (0 . SECTION), (2 . name).
std::set<std::string> SectionsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' ')));
  }
  std::set<std::string> sections;
  for (size_t i = 0; i + 3 < lines.size(); i += 2)
    if (lines[i] == "0" && lines[i + 1] == "SECTION" && lines[i + 2] == "2") sections.insert(lines[i + 3]);
  return sections;
}

// The words of a libFuzzer dictionary by name, their escapes (\\, \" and \xAB) undone; a malformed entry fails.
std::map<std::string, std::string> DictionaryWords(const std::string& text) {
  std::map<std::string, std::string> words;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    EXPECT_TRUE(equals != std::string::npos && line.size() >= equals + 3 && line[equals + 1] == '"' &&
                line.back() == '"')
        << line;
    if (equals == std::string::npos || line.size() < equals + 3) continue;
    std::string word;
    for (size_t i = equals + 2; i + 1 < line.size(); ++i) {
      if (line[i] != '\\') {
        word += line[i];
      } else if (i + 1 < line.size() - 1 && (line[i + 1] == '\\' || line[i + 1] == '"')) {
        word += line[++i];
      } else if (i + 3 < line.size() && line[i + 1] == 'x' && std::isxdigit(line[i + 2]) &&
                 std::isxdigit(line[i + 3])) {
        word += char(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        ADD_FAILURE() << "an escape libFuzzer does not take: " << line;
      }
    }
    words[line.substr(0, equals)] = word;
  }
  return words;
}

}  // namespace

class DxfFuzzSeeds : public DxfTest {};

// Every section is held by a seed that loads whole.
TEST_F(DxfFuzzSeeds, SeedsThatLoadHoldEverySection) {
  std::set<std::string> reached;
  for (const auto& entry : std::filesystem::directory_iterator(FuzzFile("corpus/Dxf"))) {
    const std::string text = ReadFile(entry.path());
    AcDbDatabase drawing(false, true);
    if (PfDbAccess::loadDxfText(&drawing, text, entry.path().filename().c_str()) != Acad::eOk) continue;
    for (const std::string& section : SectionsOf(text)) reached.insert(section);
  }
  for (const char* section : kSections) EXPECT_EQ(1u, reached.count(section)) << section;
}

// A drawing made of the dictionary's words alone opens each section and reads a record of it.
TEST_F(DxfFuzzSeeds, DictionaryWordsOpenEverySection) {
  const std::map<std::string, std::string> words = DictionaryWords(ReadFile(FuzzFile("Dxf.dict")));
  auto word = [&](const char* name) {
    const auto it = words.find(name);
    EXPECT_NE(words.end(), it) << name;
    return it != words.end() ? it->second : std::string();
  };
  // Each section's name word, and a record of it in words (values between them are the test's own).
  const std::map<std::string, std::string> records = {
      {"header", word("var") + word("insunits") + "\n" + word("flags") + "6\n"},
      {"classes", word("class") + word("text1") + "VALMOTHING\n" + word("name") + "ValmoThing\n"},
      {"tables", word("table") + word("name") + word("layer") + "\n" + word("endtab")},
      {"blocks", word("block") + word("name") + word("model_space") + "\n" + word("endblk")},
      {"entities", word("line") + word("layername") + "0\n" + word("x") + "1\n" + word("y1") + "2\n"},
      {"objects", word("dictionary") + word("handle") + "C0\n"},
  };
  for (const auto& [section, record] : records) {
    const std::string text = word("section") + word(section.c_str()) + "\n" + record + word("endsec") + word("eof");
    AcDbDatabase drawing(false, true);
    EXPECT_EQ(Acad::eOk, PfDbAccess::loadDxfText(&drawing, text, section.c_str())) << text;
    EXPECT_EQ(std::set<std::string>{word(section.c_str())}, SectionsOf(text));
  }
  AcDbDatabase drawing(false, true);
  ASSERT_EQ(Acad::eOk, PfDbAccess::loadDxfText(&drawing, word("section") + word("header") + "\n" +
                                                             records.at("header") + word("endsec") + word("eof")));
  EXPECT_EQ(AcDb::kUnitsMeters, drawing.insunits());
}
