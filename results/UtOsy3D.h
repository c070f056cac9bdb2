// Tick labels of the 3-D surfaces that stay apart on a short axis. The surface draws its
// labels at a fixed height in its own units (set by the font size, whatever the window's
// size) and lays its axes out by its aspect ratios, so whether the labels of an axis fit
// follows from those alone: an axis a few label heights long gets fewer segments.
#pragma once

#include <QString>

// Drawn lengths of a surface's axes in the graph's units.
struct TDelkyOs3D {
    float X = 0, Y = 0, Z = 0;
};
// The lengths as the surface lays its axes out: the longer horizontal axis spans twice
// min(pomer, 2) units, the value axis 2 units (less when pomer exceeds 2), and the shorter
// horizontal axis by vodorovnyPomer (x to z), or by the data ranges when that is 0.
TDelkyOs3D DelkyOs3D(float pomer, float vodorovnyPomer, float rozsahX, float rozsahZ);
// The height of a tick label, in the graph's units, for a font of so many points.
float VyskaPopisku3D(float bodyPisma);
// The distance between neighbouring labels of so many characters that keeps them apart:
// two labels' height for two characters, and a third of a label more for each
// further one (the camera sees the floor's labels at a slant, their length partly along
// the axis); labels that turn towards the viewer do not shorten with the axis seen at a
// slant, so twice that.
float RozestupPopisku3D(float vyskaPopisku, int znaku, bool natocene);

// The number of segments of an axis so long (one label at each end of a segment) whose
// labels stand at least `rozestup` apart: at most `nejvice`, at least 1.
int UsekyOsy3D(float delka, float rozestup, int nejvice);
// The label format whose step between labels is told apart: no decimals for a step of
// 1 and more, enough for a smaller one (at most 3).
QString FormatPopisku3D(double rozsah, int useky);
