// The workbook package reader on arbitrary bytes: it either refuses them with an exception
// or gives the sheets and their cells; a package whose targets it makes relative reads
// again with the same sheets and date system.
#include "platform/XlsxPackage.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Over(bool podminka) {
    if (!podminka)
        __builtin_trap();
}

// Every stored cell of every sheet, as "sheet row col type value|".
std::string Bunky(const TXlsxPackage& balik) {
    std::string bunky;
    for (const std::string& list : balik.SheetNames())
        balik.VisitCells(list, [&](const TStoredCell& c) {
            Over(c.Col >= 0);
            bunky += list + " " + std::to_string(c.Row) + " " + std::to_string(c.Col) + " " +
                     std::string(c.Type) + " " + std::string(c.Value) +
                     (c.Inline ? " " + *c.Inline : std::string()) + "|";
        });
    return bunky;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TXlsxPackage balik;
    try {
        balik.OpenBytes(bytes);
        Bunky(balik);
    } catch (const std::exception&) {
        return 0;
    }
    if (!balik.HasAbsoluteTargets())
        return 0;
    std::string relativni;
    try {
        relativni = balik.WithRelativeTargets();
    } catch (const std::exception&) {
        return 0;
    }
    TXlsxPackage znovu;
    try {
        znovu.OpenBytes(relativni);
    } catch (const std::exception&) {
        Over(false);
    }
    Over(znovu.SheetNames() == balik.SheetNames());
    Over(znovu.DateSystem() == balik.DateSystem());
    try {
        Bunky(znovu);
    } catch (const std::exception&) {
    }
    return 0;
}
