// acutWcMatch: the host's wildcard patterns (# @ . * ? ~ [...] , and ` escaping), GBK double-byte characters
// counted as one character.
#include <cctype>
#include <string>

#include "acutads.h"
#include "pfwcmatch.h"

namespace {

bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Length in bytes of the character at text[i].
size_t charLength(const std::string& text, size_t i) {
  // A lead byte at the very end of the text counts as a single byte, so callers can read text[i +
  // 1] whenever the length is 2.
  return (isLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
}

// Folds ASCII letters only and ignores the locale; bytes of double-byte characters must not be
// passed through here.
char fold(char c, bool ignoreCase) { return ignoreCase && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool sameChar(const std::string& a, size_t i, size_t lenA, const std::string& b, size_t j, size_t lenB, bool ic) {
  if (lenA != lenB) return false;
  // Double-byte characters are compared exactly even when case is ignored: a GBK trail byte can
  // have the value of an ASCII letter, and folding it would make two different characters equal.
  if (lenA == 2) return a[i] == b[j] && a[i + 1] == b[j + 1];
  return fold(a[i], ic) == fold(b[j], ic);
}

class Matcher {
 public:
  Matcher(const std::string& pattern, bool ignoreCase) : mPattern(pattern), mIgnoreCase(ignoreCase) {}

  // Matches the pattern from p against the text from t, and succeeds only if both are used up
  // together. Everything but "*" takes exactly one character, so the loop runs straight on; "*"
  // recurses for each possible length.
  bool match(const std::string& text, size_t p, size_t t) const {
    while (p < mPattern.size()) {
      const char c = mPattern[p];
      if (c == '*') {
        // Tries the rest of the pattern at every character boundary, starting with an empty match
        // for "*". The end of the text is tried too before giving up, so "ab*" matches "ab".
        for (size_t from = t;; from += charLength(text, from)) {
          if (match(text, p + 1, from)) return true;
          if (from >= text.size()) return false;
        }
      }
      if (t >= text.size()) return false;
      const size_t len = charLength(text, t);
      size_t next = p + 1;
      if (!matchOne(text, t, len, p, next)) return false;
      p = next;
      t += len;
    }
    // Text left over is a failure: "ab" does not match "abc".
    return t == text.size();
  }

 private:
  // The pattern element at p against one character of the text; next is set past the element.
  bool matchOne(const std::string& text, size_t t, size_t len, size_t p, size_t& next) const {
    // The character tests of the C library need a non-negative value, which a plain char above
    // 0x7F may not be.
    const unsigned char ch = static_cast<unsigned char>(text[t]);
    switch (mPattern[p]) {
      case '?':
        return true;
      case '#':
        // The length test keeps a lead byte from being classed by itself: a double-byte character
        // matches none of "#", "@" and ".", but does match "?".
        return len == 1 && std::isdigit(ch);
      case '@':
        return len == 1 && std::isalpha(ch);
      case '.':
        return len == 1 && !std::isalnum(ch);
      case '[':
        return matchSet(text, t, len, p, next);
      case '`':
        if (p + 1 < mPattern.size()) {
          const size_t plen = charLength(mPattern, p + 1);
          next = p + 1 + plen;
          return sameChar(mPattern, p + 1, plen, text, t, len, mIgnoreCase);
        }
        // A backtick that ends the pattern has nothing to escape and stands for itself.
        return sameChar(mPattern, p, 1, text, t, len, mIgnoreCase);
      default: {
        const size_t plen = charLength(mPattern, p);
        next = p + plen;
        return sameChar(mPattern, p, plen, text, t, len, mIgnoreCase);
      }
    }
  }

  // "[abc]", "[a-z]", "[~abc]"; a "]" right after "[" or "[~" is a member. Without a closing "]" the
  // "[" stands for itself.
  bool matchSet(const std::string& text, size_t t, size_t len, size_t p, size_t& next) const {
    size_t q = p + 1;
    bool negate = false;
    // A "~" directly before "]" does not negate: "[~]" is the set holding just "~".
    if (q < mPattern.size() && mPattern[q] == '~' && q + 1 < mPattern.size() && mPattern[q + 1] != ']')
      negate = true, ++q;
    const size_t close = mPattern.find(']', q + 1);
    if (close == std::string::npos) {
      next = p + 1;
      return sameChar(mPattern, p, 1, text, t, len, mIgnoreCase);
    }
    bool found = false;
    for (size_t k = q; k < close;) {
      const size_t klen = charLength(mPattern, k);
      // A range needs a character on both sides of the dash inside the brackets, so in "[a-]" the
      // dash is an ordinary member. Both bounds and the text character are folded alike, so
      // "[a-f]" takes "C" when case is ignored.
      if (klen == 1 && k + 2 < close && mPattern[k + 1] == '-' && len == 1) {
        const char lo = fold(mPattern[k], mIgnoreCase), hi = fold(mPattern[k + 2], mIgnoreCase);
        const char c = fold(text[t], mIgnoreCase);
        found = found || (c >= lo && c <= hi);
        k += 3;
        continue;
      }
      found = found || sameChar(mPattern, k, klen, text, t, len, mIgnoreCase);
      k += klen;
    }
    next = close + 1;
    return found != negate;
  }

  // Held by reference: the pattern string must outlive the matcher.
  const std::string& mPattern;
  bool mIgnoreCase;
};

// Splits at commas that are not escaped.
bool matchAlternatives(const std::string& text, const std::string& patterns, bool ignoreCase) {
  std::string one;
  // The extra round at i == size closes the last alternative, so an empty pattern is one empty
  // alternative and matches only empty text.
  for (size_t i = 0; i <= patterns.size(); ++i) {
    if (i == patterns.size() || patterns[i] == ',') {
      // A leading "~" inverts its own alternative only, while "`~" does not, since the backtick is
      // then the first character. "~A*,AB" accepts "C1" through the first part and "AB" through
      // the second.
      bool negate = !one.empty() && one[0] == '~';
      const std::string body = negate ? one.substr(1) : one;
      if (Matcher(body, ignoreCase).match(text, 0, 0) != negate) return true;
      one.clear();
      continue;
    }
    // The backtick is copied along with the character it escapes: the comma does not split here,
    // and Matcher still sees the escape.
    if (patterns[i] == '`' && i + 1 < patterns.size()) {
      one += patterns[i];
      one += patterns[++i];
      continue;
    }
    const size_t len = charLength(patterns, i);
    one.append(patterns, i, len);
    i += len - 1;
  }
  return false;
}

}  // namespace

bool pfWcMatch(const char* text, const char* pattern, bool ignoreCase) {
  if (text == nullptr || pattern == nullptr) return false;
  return matchAlternatives(text, pattern, ignoreCase);
}

int acutWcMatch(const char* string, const char* pattern) {
  return pfWcMatch(string, pattern, false) ? RTNORM : RTERROR;
}

int acutWcMatchEx(const char* string, const char* pattern, bool ignoreCase) {
  return pfWcMatch(string, pattern, ignoreCase) ? RTNORM : RTERROR;
}
