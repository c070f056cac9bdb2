// Numbers of an .xlsx exactly as stored: a value's text is read as the closest double (by the
// system's reader of file numbers, ReadFileNumber), and a number is written with the shortest
// text that reads back to the same double.
// libxlsxwriter 1.1.4 writes 16 significant digits, which do not tell every double apart:
// the cells it writes inexactly are found and their texts replaced in the written sheet.
#pragma once

#include "platform/Workbook.h"

#include <map>
#include <string>
#include <utility>

// The shortest text that reads back to value.
std::string ExactNumberText(double value);

// The cells of a sheet that libxlsxwriter writes as numbers but not exactly: (row, col) ->
// the exact text.
using TExactNumbers = std::map<std::pair<int, int>, std::string>;
TExactNumbers InexactlyWrittenNumbers(const TWorkbookSheet& sheet);
// Puts the exact texts into the <v> elements of those cells of a sheet part written by
// libxlsxwriter; false when a cell is not found there.
bool WriteExactNumbers(std::string& sheetXml, const TExactNumbers& numbers);
