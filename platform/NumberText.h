// Reading numbers from text, one set of rules for each source of the text:
// - a file of the system (result, record, restart, material and measured-data files, numbers
//   stored as text in the database): "." is the decimal point, whatever the user's separator;
// - text the user typed: the program's decimal separator, or "."; an exponent ("1e3",
//   "2,5e5") is taken, a group mark never;
// - a number of the settings file: "," or "." alike, so that a value survives any change
//   of the separator.
// Either way blanks around the number and a leading "+" are taken, the whole text must be the
// number, and what is not finite ("inf", "nan") is no number.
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
