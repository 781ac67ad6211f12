// The remembered password as the table startApp keeps it: protected for the current user (CryptProtectData) and
// written as hexadecimal text, never as the plain password.
#pragma once

#include <afx.h>

// The protected form of the password; empty when it cannot be protected.
CString protectLoginPassword(const CString& password);
// The password back from its protected form; false (and an empty password) for a text that does not unprotect:
// plain text of an older database, another user's, damaged.
bool unprotectLoginPassword(const CString& stored, CString& password);
