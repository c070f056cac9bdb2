// The .xlsx side of the workbook: reading through liborcus, visiting only the cells the
// file stores, and the number formats that make a number a date.
#pragma once

#include "platform/Workbook.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// What a reader takes from a workbook file.
struct TWorkbookContents {
    std::vector<TWorkbookSheet> Sheets;
    TDateSystem Dates = TDateSystem::From1900;
    TLeftOutCells LeftOut;
};

// Reads every sheet of an .xlsx, its date system and its inline texts into book, and names
// the stored cells that could not be read; false with error set on a bad file or when
// progress cancels.
bool ReadXlsx(const std::filesystem::path& file, TWorkbookContents& book, std::string& error,
              const TWorkbookProgress& progress);

// Whether a number format code shows a date or a time of day: it holds d, m, y, h or s
// outside quoted text, "[...]" parts and escaped characters.
bool IsDateFormat(std::string_view code);
// Whether a date format code shows a time of day only (no day, month or year).
bool IsTimeOnlyFormat(std::string_view code);
// The code of a built-in number format that shows a date or a time; empty for any other
// id (the built-in formats are not stored in the file, only their ids).
std::string_view BuiltinDateFormat(std::size_t id);
// The built-in id of a date or time format code; -1 when the code is no built-in one.
int BuiltinDateFormatId(std::string_view code);
