// A database file of a test, written and read with the sqlite3 C API beside the code under test. Texts are GBK in the
// tests and UTF-8 in the file, converted at these calls.
#pragma once

#include <string>

// Runs the SQL on the file: an empty text, or SQLite's error message.
std::string SqlExec(const std::string& hostFile, const std::string& sql);
// Every row of the query, columns joined by '|' and rows by '\n' ("<null>" for NULL, "<none>" without a row,
// "<error>" when the query fails, "<cannot open>" when the file does).
std::string SqlDump(const std::string& hostFile, const std::string& sql);
// The whole content of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);
