// The printer of the platform: a PDF printer whose DCs the print dialog's stand-in makes. Only platform code and
// tests include this header.
#pragma once

#include <string>

#include "windows.h"

// The printer's paper and resolution, and the file it prints to.
struct PfPrinterSetup {
  std::string output;      // Windows path of the PDF; empty: the settings' file (PLATFORM_PRINT_FILE)
  int paperWidthMm = 210;  // A4, portrait
  int paperHeightMm = 297;
  int dpi = 600;
};

// A printer DC for the setup (DeleteDC frees it).
PF_API HDC PfCreatePrinterDC(const PfPrinterSetup& setup);

// Reads a print dialog's answer: "IDOK" or "IDCANCEL", else the Windows path of the PDF to print to, optionally
// followed by options separated by ';': "A3", "A4", "A5", "Letter", "landscape", "dpi=300". False for an answer
// that is none of these (or a cancel: *cancelled is then set).
PF_API bool PfReadPrinterAnswer(const std::string& answer, PfPrinterSetup& setup, bool* cancelled);
