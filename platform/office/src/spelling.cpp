// Spelling and grammar checks with Hunspell and the US English dictionary, as Word's proofing tools answer
// CheckSpelling and CheckGrammar.
#include <hunspell.h>
#include <pflog.h>

#include <cctype>
#include <memory>
#include <mutex>
#include <vector>

#include "dispatch.h"
#include "wordmodel.h"

namespace office {

namespace {

const char* const kAffixFile = "/usr/share/hunspell/en_US.aff";
const char* const kDictionaryFile = "/usr/share/hunspell/en_US.dic";

struct HunspellDeleter {
  void operator()(Hunhandle* handle) const { Hunspell_destroy(handle); }
};

// One dictionary for the process, loaded at the first check.
Hunhandle* Dictionary() {
  static std::once_flag once;
  static std::unique_ptr<Hunhandle, HunspellDeleter> dictionary;
  std::call_once(once, [] {
    if (FILE* probe = std::fopen(kDictionaryFile, "r")) {
      std::fclose(probe);
      dictionary.reset(Hunspell_create(kAffixFile, kDictionaryFile));
    }
    if (!dictionary) PfLog("Word: the proofing dictionary %s cannot be loaded", kDictionaryFile);
  });
  return dictionary.get();
}

bool IsWordUnit(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || unit == u'\'' ||
         (unit >= 0x00C0 && unit <= 0x024F && unit != 0x00D7 && unit != 0x00F7) || (unit >= u'0' && unit <= u'9');
}

// The words of the text: runs of Latin letters, apostrophes and digits; other scripts are not proofed here.
std::vector<std::u16string> Words(const std::string& utf8) {
  std::vector<std::u16string> words;
  std::u16string current;
  for (char16_t unit : Utf8ToWide(utf8) + u' ') {
    if (IsWordUnit(unit)) {
      current += unit;
      continue;
    }
    while (!current.empty() && current.back() == u'\'') current.pop_back();
    while (!current.empty() && current.front() == u'\'') current.erase(0, 1);
    if (!current.empty()) words.push_back(current);
    current.clear();
  }
  return words;
}

// Word leaves out words in capitals and words with digits by default.
bool IsLeftOut(const std::u16string& word) {
  bool lower = false;
  for (char16_t unit : word) {
    if (unit >= u'0' && unit <= u'9') return true;
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0x00DF && unit <= 0x00FF)) lower = true;
  }
  return !lower;
}

std::u16string Lowered(std::u16string word) {
  for (char16_t& unit : word)
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  return word;
}

}  // namespace

bool SpellingIsCorrect(const std::string& utf8, bool& correct, std::string& reason) {
  Hunhandle* dictionary = Dictionary();
  if (!dictionary) {
    reason = "The proofing tools are not available.";
    return false;
  }
  correct = true;
  for (const std::u16string& word : Words(utf8)) {
    if (IsLeftOut(word)) continue;
    if (!Hunspell_spell(dictionary, WideToUtf8(word.data(), static_cast<int>(word.size())).c_str())) correct = false;
  }
  return true;
}

bool GrammarIsCorrect(const std::string& utf8, bool& correct, std::string& reason) {
  if (!SpellingIsCorrect(utf8, correct, reason)) return false;
  std::vector<std::u16string> words = Words(utf8);
  for (size_t i = 1; i < words.size() && correct; ++i)
    if (Lowered(words[i]) == Lowered(words[i - 1])) correct = false;  // a word written twice
  return true;
}

}  // namespace office
