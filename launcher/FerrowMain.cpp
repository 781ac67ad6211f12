// Entry of the launcher program.
#include <windows.h>

int main() { return 0; }
