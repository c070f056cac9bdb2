// Where the temporary folder may lie: never in the data folder, where the restart file
// and unpacked result sets would lie among the results (and a user's own files).
#pragma once

#include <string>

// Why the temporary folder may not be the one given beside the data folder: the same
// folder or one inside it, links and ".." resolved as far as the folders exist. Empty when
// it may (empty names are checked elsewhere).
std::string DuvodTmpVDatech(const std::string& adrTmp, const std::string& adrData);
