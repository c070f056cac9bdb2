// Temperature fields painted pixel by pixel: the colour map of temperatures, its legend,
// a page of six strand cross-sections and the picture of the strand in the shape of the
// machine with its solidification cone. Pixels are gathered in a matrix first (so that
// the gap filling can find pixels no node reached) and then copied into a 24-bit image;
// texts, lines and shapes are drawn on the image afterwards.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class TTemperatureFile;
struct TGrafKontext;

// One pixel: colour and the node temperature (°C) it shows, -1 while unpainted.
struct TObrBod {
    std::uint8_t R = 255, G = 255, B = 255;
    std::uint8_t Rezerva = 0;
    double T = -1.0;
};

// Pixel matrix indexed (x, y); every pixel starts white and unpainted. Writes and reads
// outside the picture are ignored (reads give an unpainted pixel).
class TObrMat {
public:
    TObrMat(int width, int height);
    int Width() const { return Sirka; }
    int Height() const { return Vyska; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Sirka && y < Vyska; }
    TObrBod At(int x, int y) const;
    void Set(int x, int y, const TObrBod& bod);
    bool Painted(int x, int y) const { return At(x, y).T > -1.0; }
    // The matrix as a 24-bit picture.
    QImage ToImage() const;

private:
    int Sirka, Vyska;
    std::vector<TObrBod> Body;
};

// Colour of temperature T on the scale Tmin .. TS (solid, dark blue to violet), TS .. TL
// (mushy, to brown-orange) and TL .. Tmax (liquid, to yellow); grey below Tmin or for an
// empty scale. Components wrap modulo 256 outside the scale.
TObrBod TempToColor(double T, double Tmin, double Tmax, double TL, double TS);

// Three colour bars (Tmax..TL, TL..TS, TS..Tmin) with their four temperature labels,
// written with the display decimal separator.
void DrawLegend(QPainter& painter, int x0, int y0, double Tmax, double Tmin, double TL, double TS,
                char decSep);

// Smallest picture each routine fills completely: for the cross-sections, the sections
// with their captions and the colour bar whole.
constexpr QSize VelikostRezu(800, 548);
constexpr QSize VelikostKuzele(791, 511);

// Page of six cross-sections A to F at the cut positions (mm below the meniscus).
struct TRezyVstup {
    int nw = 0, nh = 0, nz = 0;
    double dz = 0.0;              // mm
    std::array<double, 6> Rezy{}; // mm
    double Tmin = 0, TS = 0, TL = 0, Tmax = 0;
    char DecSep = ','; // of the legend's labels
};
// Slice a cut falls on; a cut outside the computed strand shows its nearest end slice.
int RezNaRez(double poloha, double dz, int nz);
// Caption of cut n (0..5): "A - A    (  900 mm)".
QString PopisRezu(int n, double poloha);
QImage DrawRezy(const TTemperatureFile& field, const TRezyVstup& in, QSize size);

// The cone picture: side view along the centre plane and top view at mid-thickness.
struct TKuzelVstup {
    int iw = 0, ih = 0; // width and thickness index of the two sections
    int nw = 0, nh = 0, nz = 0;
    double dz = 0.0; // mm
    double TL = 0, TS = 0;
    double DelkaKrystalizatoru = 0.0;          // mould length below the meniscus, mm
    std::array<double, 19> KonceSegmentu{};    // ends of machine segments 1..19, mm
    std::array<std::string, 19> NazvySegmentu; // names of machine segments 1..19
    int PosledniRez = 0;                       // last slice
    double MaxMetDelka = 0.0;                  // mm
    std::array<double, 6> Rezy{};              // mm
    double CrystHeight = 0, Radius = 0, StraightPart = 0, Burning = 0; // mm
};
// Temperature range of the picture: the largest node temperature and the smallest one
// above 1 °C (10,000,000 when there is none).
struct TRozsahTeplot {
    double Tmax, Tmin;
};
TRozsahTeplot RozsahPole(const TTemperatureFile& field, int nw, int nh, int nz);
// False when the mesh and machine give the picture no shape (too few nodes or slices in
// a part, a straight part of no length); DrawKuzel then returns a blank picture.
bool KuzelLzeKreslit(const TKuzelVstup& in);
// Footer lines and pyrometer values are taken from kontext and field.
QImage DrawKuzel(const TTemperatureFile& field, const TGrafKontext& kontext, const TKuzelVstup& in,
                 QSize size);
