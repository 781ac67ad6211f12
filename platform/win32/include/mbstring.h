// Multi-byte string functions of the MS C runtime for the code page 936 (GBK): a lead byte 0x81-0xFE and its trail
// byte (0x40-0xFE but 0x7F, which may be '\' or a letter) form one character that searches and case changes step over.
#pragma once

#include <cstddef>

#include "windef.h"

PF_API int _ismbblead(unsigned int c);
PF_API int _ismbbtrail(unsigned int c);
PF_API int _getmbcp();

PF_API unsigned char* _mbsinc(const unsigned char* current);
PF_API unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current);
PF_API unsigned char* _mbsninc(const unsigned char* str, size_t count);
PF_API size_t _mbclen(const unsigned char* c);
PF_API size_t _mbslen(const unsigned char* str);
PF_API unsigned int _mbsnextc(const unsigned char* str);

PF_API unsigned char* _mbschr(const unsigned char* str, unsigned int c);
PF_API unsigned char* _mbsrchr(const unsigned char* str, unsigned int c);
PF_API unsigned char* _mbsstr(const unsigned char* str, const unsigned char* strSearch);

PF_API int _mbscmp(const unsigned char* string1, const unsigned char* string2);
PF_API int _mbsicmp(const unsigned char* string1, const unsigned char* string2);
PF_API int _mbsncmp(const unsigned char* string1, const unsigned char* string2, size_t count);
PF_API int _mbsnicmp(const unsigned char* string1, const unsigned char* string2, size_t count);
PF_API int _mbsnbcmp(const unsigned char* string1, const unsigned char* string2, size_t count);
PF_API int _mbsnbicmp(const unsigned char* string1, const unsigned char* string2, size_t count);

PF_API unsigned char* _mbslwr(unsigned char* str);
PF_API unsigned char* _mbsupr(unsigned char* str);
