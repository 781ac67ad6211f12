// Rewrites Jet SQL for SQLite. Jet compares and sorts text without regard to case and reads "..." as a text; SQLite
// does neither by default, so column references in conditions and sort keys get COLLATE NOCASE, text columns of a
// new table get it too, and double-quoted texts become single-quoted ones. Bracketed names SQLite reads as Jet does.
#include "jetsql.h"

#include <cctype>
#include <set>
#include <vector>

#include "jettext.h"

namespace {

// Translates SQL on the level of tokens, without parsing a grammar. JetTranslate cuts the text up
// with Tokenize, asks FindBaseTable whether each result row stands for one table row, adds the row
// id to the select list if so, and lets Rewriter copy the tokens out with the needed changes.
// Clause words and parentheses are what tell Rewriter where it is in the statement.
// JetQuoteIdentifier stands apart and serves code that builds SQL from names.
enum class TokenKind { Space, Word, Bracketed, Text, Number, Punct };

// The text is the exact source, with its quotes or brackets, so joining the tokens gives back the
// statement. Comments are kept as Space and thereby never count as solid tokens.
struct Token {
  TokenKind kind;
  std::string text;
};

// Bytes from 0x80 up belong to UTF-8 sequences, so names with such letters stay in one token. The
// unsigned parameter matters, since isalnum is undefined for negative values.
bool IsWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Expects i on the opening mark and answers the index after the closing one, or the end of the
// text if it is missing. For 'it''s' starting at 0, the pair at 3 and 4 is passed over, the quote
// at 6 closes, and the answer is 7.
size_t ScanQuoted(const std::string& sql, size_t i, char close) {
  for (++i; i < sql.size(); ++i) {
    if (sql[i] != close) continue;
    // A bracketed name ends at the first ']', because SQLite knows no doubling there.
    if (i + 1 < sql.size() && sql[i + 1] == close && close != ']') {
      ++i;  // a doubled quote stands for one
      continue;
    }
    return i + 1;
  }
  return sql.size();
}

size_t ScanComment(const std::string& sql, size_t i) {
  if (sql.compare(i, 2, "--") == 0) {
    // The line end is left for the next Space token, so the comment still stops there in the
    // output.
    size_t end = sql.find('\n', i);
    return end == std::string::npos ? sql.size() : end;
  }
  size_t end = sql.find("*/", i + 2);
  return end == std::string::npos ? sql.size() : end + 2;
}

std::vector<Token> Tokenize(const std::string& sql) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < sql.size()) {
    unsigned char c = static_cast<unsigned char>(sql[i]);
    // A token takes at least one byte, so the loop always moves on, even past characters it does
    // not know.
    size_t end = i + 1;
    TokenKind kind = TokenKind::Punct;
    if (std::isspace(c)) {
      while (end < sql.size() && std::isspace(static_cast<unsigned char>(sql[end]))) ++end;
      kind = TokenKind::Space;
    } else if (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0) {
      end = ScanComment(sql, i);
      kind = TokenKind::Space;
    } else if ((c == 'x' || c == 'X') && i + 1 < sql.size() && sql[i + 1] == '\'') {
      // This test has to come before the one for words, or the x would become a word and could get
      // a COLLATE as if it were a column.
      end = ScanQuoted(sql, i + 1, '\'');  // a BLOB literal x'0A1B'
      kind = TokenKind::Text;
    } else if (c == '\'' || c == '"') {
      end = ScanQuoted(sql, i, static_cast<char>(c));
      kind = TokenKind::Text;
    } else if (c == '[' || c == '`') {
      end = ScanQuoted(sql, i, c == '[' ? ']' : '`');
      kind = TokenKind::Bracketed;
    } else if (std::isdigit(c) || (c == '.' && i + 1 < sql.size() && std::isdigit((unsigned char)sql[i + 1]))) {
      while (end < sql.size() && (std::isalnum((unsigned char)sql[end]) || sql[end] == '.')) ++end;
      // Letters are taken in, so 1e5 and 0x1F stay whole and their tails are not mistaken for
      // column names.
      kind = TokenKind::Number;
    } else if (IsWordByte(c)) {
      while (end < sql.size() && IsWordByte(static_cast<unsigned char>(sql[end]))) ++end;
      kind = TokenKind::Word;
    } else if ((c == '<' || c == '>' || c == '!' || c == '|') && i + 1 < sql.size() &&
               (sql[i + 1] == '=' || sql[i + 1] == '>' || sql[i + 1] == '|')) {
      end = i + 2;
    }
    tokens.push_back({kind, sql.substr(i, end - i)});
    i = end;
  }
  return tokens;
}

bool IsWord(const Token& t, const char* word) { return t.kind == TokenKind::Word && JetEqualNoCase(t.text, word); }

// Words that are never column names inside a condition.
const std::set<std::string>& ExpressionKeywords() {
  // A keyword missing here would get COLLATE NOCASE in a condition and break the statement.
  // Entries must be upper case, as lookups go through JetUpper. A column that shares one of these
  // names has to be bracketed to count as an identifier.
  static const std::set<std::string> words = {
      "ALL",    "AND",      "ANY",     "AS",     "ASC",    "BETWEEN",  "BY",    "CASE",  "CAST",  "COLLATE",
      "DESC",   "DISTINCT", "ELSE",    "END",    "ESCAPE", "EXISTS",   "FALSE", "FROM",  "GLOB",  "GROUP",
      "HAVING", "IN",       "IS",      "JOIN",   "LIKE",   "LIMIT",    "MATCH", "NOT",   "NULL",  "OFFSET",
      "ON",     "OR",       "ORDER",   "REGEXP", "SELECT", "SOME",     "THEN",  "TRUE",  "UNION", "WHEN",
      "WHERE",  "SET",      "VALUES",  "INTO",   "NOCASE", "BINARY",   "RTRIM", "INNER", "LEFT",  "RIGHT",
      "OUTER",  "CROSS",    "NATURAL", "USING",  "EXCEPT", "INTERSECT"};
  return words;
}

bool IsTextTypeWord(const Token& t) {
  static const std::set<std::string> words = {"CHAR",      "VARCHAR",  "TEXT",        "NCHAR", "NVARCHAR",
                                              "MEMO",      "LONGTEXT", "LONGCHAR",    "NOTE",  "STRING",
                                              "CHARACTER", "NTEXT",    "ALPHANUMERIC"};
  return t.kind == TokenKind::Word && words.count(JetUpper(t.text)) != 0;
}

bool IsAggregateName(const Token& t) {
  static const std::set<std::string> words = {"COUNT", "SUM",    "AVG", "MIN",  "MAX",   "FIRST",       "LAST",
                                              "STDEV", "STDEVP", "VAR", "VARP", "TOTAL", "GROUP_CONCAT"};
  return t.kind == TokenKind::Word && words.count(JetUpper(t.text)) != 0;
}

// Index of the next token that is not blank, or tokens.size().
size_t NextSolid(const std::vector<Token>& tokens, size_t i) {
  while (i < tokens.size() && tokens[i].kind == TokenKind::Space) ++i;
  return i;
}

// Jet's "text" becomes SQLite's 'text'.
std::string SingleQuoted(const std::string& doubleQuoted) {
  std::string inner = doubleQuoted.substr(1, doubleQuoted.size() >= 2 ? doubleQuoted.size() - 2 : 0);
  std::string out = "'";
  for (size_t i = 0; i < inner.size(); ++i) {
    // Undoes the doubling of the old quote, then doubles the new one: "5"" o'clock" becomes '5"
    // o''clock'.
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    if (inner[i] == '\'') out += '\'';
    out += inner[i];
  }
  return out + "'";
}

bool IsIdentifier(const Token& t) {
  return t.kind == TokenKind::Bracketed ||
         (t.kind == TokenKind::Word && ExpressionKeywords().count(JetUpper(t.text)) == 0);
}

// Works in a single pass that appends to out_ and counts in depth_, so Run is good for one call
// per object.
class Rewriter {
 public:
  explicit Rewriter(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  std::string Run() {
    size_t first = NextSolid(tokens_, 0);
    creatingTable_ = first < tokens_.size() && IsWord(tokens_[first], "CREATE") && StatementNamesTable(first);
    // Holds the value of comparing for each open parenthesis. In WHERE a IN (SELECT b FROM t) AND
    // c = 1, SELECT switches it off inside, and the closing parenthesis switches it on again so
    // that c gets its COLLATE.
    std::vector<bool> stack;
    bool comparing = false;
    for (size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      if (t.kind == TokenKind::Text) {
        out_ += t.text[0] == '"' ? SingleQuoted(t.text) : t.text;
        continue;
      }
      if (IsWord(t, "TRUE") || IsWord(t, "FALSE")) {
        // The parentheses matter: 5-TRUE would otherwise become 5--1, where SQLite sees the start
        // of a comment.
        out_ += IsWord(t, "TRUE") ? "(-1)" : "0";  // Jet's Yes is -1
        continue;
      }
      out_ += t.text;
      if (t.text == "(") {
        stack.push_back(comparing);
        ++depth_;
      } else if (t.text == ")") {
        if (!stack.empty()) {
          comparing = stack.back();
          stack.pop_back();
        }
        if (depth_ > 0) --depth_;
      } else if (t.kind == TokenKind::Word) {
        std::string word = JetUpper(t.text);
        // ORDER and GROUP switch comparing off and the BY after them switches it on, so sort and
        // group keys are marked as well as conditions.
        if (word == "WHERE" || word == "ON" || word == "HAVING" || word == "BY")
          comparing = true;
        else if (word == "SELECT" || word == "FROM" || word == "JOIN" || word == "INTO" || word == "VALUES" ||
                 word == "SET" || word == "LIMIT" || word == "UNION" || word == "ORDER" || word == "GROUP")
          comparing = false;
      }
      // Depth 1 is the column list itself, so deeper parentheses are ignored. Name TEXT(50) NOT
      // NULL becomes Name TEXT(50) COLLATE NOCASE NOT NULL.
      if (creatingTable_ && depth_ == 1 && IsTextTypeWord(t) && FollowsColumnName(i)) {
        // Both parentheses of the length are copied there and skipped by this loop, so depth_ and
        // the stack stay balanced.
        i = CopyTypeLength(i);
        out_ += " COLLATE NOCASE";
      } else if (comparing && IsIdentifier(t) && EndsColumnReference(i)) {
        out_ += " COLLATE NOCASE";
      }
    }
    return out_;
  }

 private:
  bool StatementNamesTable(size_t first) const {
    size_t next = NextSolid(tokens_, first + 1);
    return next < tokens_.size() && IsWord(tokens_[next], "TABLE");
  }

  // A column reference ends here unless a '.', a '(' (a function) or a COLLATE of its own follows.
  bool EndsColumnReference(size_t i) const {
    size_t next = NextSolid(tokens_, i + 1);
    if (next >= tokens_.size()) return true;
    const Token& n = tokens_[next];
    return n.text != "." && n.text != "(" && !IsWord(n, "COLLATE");
  }

  // In a column definition the type follows the name, which follows '(' or ','.
  bool FollowsColumnName(size_t i) const {
    size_t k = i;
    auto previousSolid = [&](size_t from) -> long {
      for (long j = static_cast<long>(from) - 1; j >= 0; --j)
        if (tokens_[j].kind != TokenKind::Space) return j;
      return -1;
    };
    // Checking the name as well as the type lets a column be called Text: in (Id INT, Text TEXT)
    // the first Text has a comma before it and fails, the second has a name and passes.
    long name = previousSolid(k);
    if (name < 0 || (tokens_[name].kind != TokenKind::Word && tokens_[name].kind != TokenKind::Bracketed)) return false;
    long before = previousSolid(static_cast<size_t>(name));
    return before >= 0 && (tokens_[before].text == "(" || tokens_[before].text == ",");
  }

  // Copies a "(n)" or "(n, m)" after a type word; answers the index of the last token copied.
  size_t CopyTypeLength(size_t i) {
    size_t open = NextSolid(tokens_, i + 1);
    // Run has already written the type word, so with no length, or one that never closes, nothing
    // is copied and i comes back unchanged.
    if (open >= tokens_.size() || tokens_[open].text != "(") return i;
    size_t k = open;
    while (k < tokens_.size() && tokens_[k].text != ")") ++k;
    if (k >= tokens_.size()) return i;
    for (size_t j = i + 1; j <= k; ++j) out_ += tokens_[j].text;
    return k;
  }

  std::vector<Token> tokens_;
  std::string out_;
  int depth_ = 0;
  bool creatingTable_ = false;
};

// Finds the single table of a base-table query; false for anything else.
bool FindBaseTable(const std::vector<Token>& tokens, std::string& table, size_t& afterSelect) {
  size_t i = NextSolid(tokens, 0);
  if (i >= tokens.size() || !IsWord(tokens[i], "SELECT")) return false;
  // Set even if the answer turns out false, so it is meaningful only together with true.
  afterSelect = i + 1;
  size_t next = NextSolid(tokens, i + 1);
  // The row id goes in directly after SELECT, where it would come before these words and make the
  // statement invalid.
  if (next < tokens.size() && (IsWord(tokens[next], "DISTINCT") || IsWord(tokens[next], "DISTINCTROW") ||
                               IsWord(tokens[next], "TOP") || IsWord(tokens[next], "ALL")))
    return false;
  int depth = 0;
  size_t from = tokens.size();
  for (size_t k = i + 1; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    if (t.text == "(") ++depth;
    if (t.text == ")") --depth;
    // An aggregate merges rows, so no single row id would fit. A column merely named Count has no
    // parenthesis after it and passes.
    if (IsAggregateName(t)) {
      size_t n = NextSolid(tokens, k + 1);
      if (n < tokens.size() && tokens[n].text == "(") return false;
    }
    // The depth test passes over the FROM of a subquery in the select list.
    if (depth == 0 && IsWord(t, "FROM")) {
      from = k;
      break;
    }
  }
  if (from == tokens.size()) return false;
  // FROM name [[AS] alias], then nothing but WHERE and ORDER BY at the top level.
  std::vector<const Token*> source;
  size_t k = from + 1;
  for (; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    if (t.kind == TokenKind::Space) continue;
    if (IsWord(t, "WHERE") || IsWord(t, "ORDER") || t.text == ";") break;
    source.push_back(&t);
  }
  // Joins and lists fail on these shapes: FROM a, b also gives three tokens, but the middle one is
  // a comma and not AS.
  if (source.empty() || source.size() > 3 || !IsIdentifier(*source[0])) return false;
  if (source.size() == 2 && !IsIdentifier(*source[1])) return false;
  if (source.size() == 3 && (!IsWord(*source[1], "AS") || !IsIdentifier(*source[2]))) return false;
  depth = 0;
  for (; k < tokens.size(); ++k) {
    const Token& t = tokens[k];
    if (t.text == "(") ++depth;
    if (t.text == ")") --depth;
    // Inside parentheses these words belong to a subquery and do not affect which rows of the
    // table come back.
    if (depth == 0 && (IsWord(t, "GROUP") || IsWord(t, "HAVING") || IsWord(t, "UNION") || IsWord(t, "JOIN") ||
                       IsWord(t, "EXCEPT") || IsWord(t, "INTERSECT")))
      return false;
  }
  const std::string& name = source[0]->text;
  // The name is kept without its brackets or backticks, since JetQuoteIdentifier puts quotes of
  // its own around it.
  table = source[0]->kind == TokenKind::Bracketed ? name.substr(1, name.size() - 2) : name;
  return true;
}

}  // namespace

JetStatement JetTranslate(const std::string& jetSqlUtf8, bool allowBaseTable) {
  JetStatement statement;
  std::vector<Token> tokens = Tokenize(jetSqlUtf8);
  size_t first = NextSolid(tokens, 0);
  // Comments count as blank, so a text of comments alone, or with a single semicolon, is empty
  // too.
  statement.empty =
      first >= tokens.size() || (tokens[first].text == ";" && NextSolid(tokens, first + 1) >= tokens.size());
  size_t afterSelect = 0;
  statement.baseTable = allowBaseTable && FindBaseTable(tokens, statement.table, afterSelect);
  // SELECT * FROM [T] becomes SELECT _rowid_, * FROM [T], so the row id is the first column SQLite
  // returns. As a Space token it passes through Rewriter unchanged.
  if (statement.baseTable) tokens.insert(tokens.begin() + afterSelect, Token{TokenKind::Space, " _rowid_,"});
  statement.sqlite = Rewriter(std::move(tokens)).Run();
  return statement;
}

// Quotes within the name are doubled so that they cannot end it early: a"b becomes "a""b".
std::string JetQuoteIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}
