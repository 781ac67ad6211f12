// Build tool: runs SQL text files (UTF-8) into a new SQLite database file, all or nothing.
// Usage: sqlbuild <database> <file.sql>...; the database appears only when every statement succeeded.
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct BuildError {
  std::string message;
};

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError{path + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int LineAt(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

// Length of the UTF-8 sequence starting at `lead`, 0 when the byte cannot start one.
size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The database keeps UTF-8; a file saved in GBK by mistake must stop the build, not become garbled texts.
void RequireUtf8(const std::string& path, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[i]));
    bool valid = length != 0 && i + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (!valid) {
      throw BuildError{path + ":" + std::to_string(LineAt(text, i)) + ": the file is not UTF-8 text"};
    }
    i += length;
  }
}

// Skips white space and SQL comments, so that an error points at the line where its statement starts.
size_t SkipBlanksAndComments(std::string_view text, size_t offset) {
  while (offset < text.size()) {
    char c = text[offset];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++offset;
    } else if (text.compare(offset, 2, "--") == 0) {
      size_t end = text.find('\n', offset);
      offset = end == std::string_view::npos ? text.size() : end + 1;
    } else if (text.compare(offset, 2, "/*") == 0) {
      size_t end = text.find("*/", offset + 2);
      offset = end == std::string_view::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  return offset;
}

class Database {
 public:
  explicit Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw BuildError{path + ": cannot be created: " + reason};
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      std::string reason = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw BuildError{std::string(sql) + ": " + reason};
    }
  }

  // Runs every statement of one file; an error names the file and the line where its statement starts.
  void RunFile(const std::string& path, std::string_view text) {
    size_t offset = 0;
    while ((offset = SkipBlanksAndComments(text, offset)) < text.size()) {
      const char* start = text.data() + offset;
      const char* tail = nullptr;
      sqlite3_stmt* statement = nullptr;
      int rc = sqlite3_prepare_v2(db_, start, static_cast<int>(text.size() - offset), &statement, &tail);
      if (rc == SQLITE_OK && statement) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
      }
      std::string reason = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
      sqlite3_finalize(statement);
      if (rc != SQLITE_OK) {
        throw BuildError{path + ":" + std::to_string(LineAt(text, offset)) + ": " + reason};
      }
      offset = static_cast<size_t>(tail - text.data());
    }
  }

 private:
  sqlite3* db_ = nullptr;
};

void BuildDatabase(const std::string& path, const std::vector<std::string>& sqlFiles) {
  Database db(path);
  db.Execute("BEGIN");
  for (const std::string& file : sqlFiles) {
    std::string text = ReadWholeFile(file);
    RequireUtf8(file, text);
    db.RunFile(file, text);
  }
  db.Execute("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sqlbuild <database> <file.sql>...\n");
    return 2;
  }
  const std::string target = argv[1];
  const std::string temporary = target + ".tmp";
  const std::vector<std::string> sqlFiles(argv + 2, argv + argc);
  std::remove(temporary.c_str());
  try {
    BuildDatabase(temporary, sqlFiles);
  } catch (const BuildError& error) {
    std::remove(temporary.c_str());
    std::remove((temporary + "-journal").c_str());
    std::fprintf(stderr, "sqlbuild: error: %s\n", error.message.c_str());
    return 1;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "sqlbuild: error: %s cannot be replaced\n", target.c_str());
    return 1;
  }
  return 0;
}
