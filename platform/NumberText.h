// Reading numbers from text, one set of rules for each source of the text:
// - a file of the system (result, record, restart, material and measured-data files, numbers
//   stored as text in the database): "." is the decimal point, whatever the user's separator;
// - text the user typed: the program's decimal separator, or "."; an exponent ("1e3",
//   "2,5e5") is taken, a group mark never;
// - a number of the settings file: "," or "." alike, so that a value survives any change
//   of the separator.
// Either way blanks around the number and a leading "+" are taken, the whole text must be the
// number, and what no double holds ("inf", "nan", "1e400", "1e-400") is no number; only the
// largest double rounded to 15 or 16 digits, as other programs write it
// ("1.797693134862316E+308"), is read as the largest double.
// Numbers that a workbook stores as its numbers are file numbers; a number a workbook holds
// as text is read as a settings file's number, with either separator.
#pragma once

#include <string_view>

bool ReadFileNumber(std::string_view text, double& out);
bool ReadUserNumber(std::string_view text, char decSep, double& out);
// A number the program wrote into its settings file with whatever separator was in force:
// no grouping is ever written, so a single "," or "." is the decimal mark.
bool ReadStoredNumber(std::string_view text, double& out);
// A whole number, with the same rules for blanks, sign and the whole text; false when it is
// none or does not fit.
bool ReadInteger(std::string_view text, long long& out);
bool ReadInteger(std::string_view text, int& out);
