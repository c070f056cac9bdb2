// The name of a numbered result file, "<heat>.<n>.DAT": the results thread names its files
// by JmenoVysledku and every reader of a heat's archive, container or unpacked set takes
// them back by CisloVysledku, so whatever number a run reaches, its files open again.
#pragma once

#include <limits>
#include <string>
#include <string_view>

// The output number n runs on across the runs of a session: any positive int, written in
// decimal without leading zeros.
constexpr int MaxCisloVysledku = std::numeric_limits<int>::max();

// "<heat>.<n>.DAT".
std::string JmenoVysledku(std::string_view meltage, int n);

// A result file's name split into its heat (base) and number; false, with the reason in
// duvod (a predicate: "obsahuje složku", ...), for any other name.
bool RozdelJmenoVysledku(std::string_view name, std::string_view& base, int& n,
                         std::string* duvod = nullptr);

// The output number of a result file of the heat base (compared in any case, the
// extension too); 0, with the reason in duvod, for any other name.
int CisloVysledku(std::string_view name, std::string_view base, std::string* duvod = nullptr);
