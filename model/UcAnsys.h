// Export of the temperature field as input for a finite-element program (ANSYS
// command format): a node file "XYZ.DAT", an element file "N.DAT" and a series of
// temperature-load files "T%6.6d.DAT", for the longitudinal centre section (2-D) or
// the half strand (3-D). The mesh follows the machine: a vertical part above and in
// the mould, an arc of the machine radius and a straight part of 8500 mm.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct TAnsysInputs {
    int nw = 0, nh = 0, nz = 0;        // field counts
    double Height = 0;                 // slab thickness, mm
    double dw = 0, dh = 0, dz = 0;     // mesh steps, mm
    double Radius = 0;                 // machine radius, mm
    double CrystHeight = 0;            // mould height, mm
    double Level = 0;                  // meniscus level, mm
    std::function<double(int, int, int)> T; // field temperature (i, j, k), °C
};

class TExportAnsys {
public:
    int KrokSouboru = 10; // step of the temperature-file numbers

    // Write the three kinds of file into folder; false with a logged message on failure.
    bool Export2D(const TAnsysInputs& in, const std::filesystem::path& folder);
    bool Export3D(const TAnsysInputs& in, const std::filesystem::path& folder);

private:
    bool Export(const TAnsysInputs& in, const std::filesystem::path& folder, bool threeD);
};
