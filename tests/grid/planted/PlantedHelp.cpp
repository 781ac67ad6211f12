// A library planted under the help program's name: loading it runs its code, which leaves a mark file named by
// $VALMO_PLANTED_MARK.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMark() {
  const char* mark = std::getenv("VALMO_PLANTED_MARK");
  if (mark == nullptr) return;
  if (FILE* file = std::fopen(mark, "w")) std::fclose(file);
}

}  // namespace
