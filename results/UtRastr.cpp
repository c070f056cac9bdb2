/*
 * Draws temperature-field pictures pixel by pixel into a column-major matrix of points, each
 * holding a colour and its temperature. The matrix is turned into an RGB image, and QPainter then
 * adds text and markings on top. TempToColor maps a temperature to three colour bands split at TS
 * and TL, and the legend uses the same map. DrawRezy samples six cross-sections bilinearly into
 * fixed panels. DrawKuzel builds a TKuzel, paints the side view and then fills the gaps the node
 * mapping leaves in the mould, arc and straight parts; the fills read which pixels are already
 * painted, so they come after it. The top view follows, and the overlays come last, on the
 * finished image.
 */
#include "results/UtRastr.h"
#include "results/UtFormular.h"
#include "results/UtRozlozeniPopisu.h"

#include "model/UoDef.h"
#include "model/UoFileT.h"
#include "results/UtGrafKonvence.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr int VelikostPisma = 11; // pixels
const QColor Seda(200, 200, 200);
const QColor Akva(0, 255, 255);
const QColor Purpurova(255, 0, 255);
const QColor Zelena(0, 128, 0);

// Nearest integer, ties to even; kept in a double so that a huge value cannot overflow.
double Nearest(double x) {
    return std::nearbyint(x);
}
int NearestInt(double x) {
    // Clamped to ±1e9 before the cast so that huge or infinite values stay within int.
    return static_cast<int>(std::clamp(std::nearbyint(x), -1e9, 1e9));
}
int Trunc(double x) {
    return static_cast<int>(std::clamp(std::trunc(x), -1e9, 1e9));
}

// One colour byte: the sum taken modulo 256, not clamped.
std::uint8_t Bajt(double v) {
    // fmod keeps the sign of v, so a negative remainder is moved up: −10 gives 246 and 300 gives
    // 44.
    double m = std::fmod(v, 256.0);
    if (m < 0)
        m += 256.0;
    return static_cast<std::uint8_t>(m);
}

// Share of num in den; a band of no width (or a share that is no number) gives fallback.
double Podil(double num, double den, double fallback) {
    if (den == 0.0)
        return fallback;
    // isfinite also catches a quotient that overflows to infinity when den is tiny.
    const double x = num / den;
    return std::isfinite(x) ? x : fallback;
}

// Node temperature; a node outside the stored field reads as 0.
double Uzel(const TTemperatureFile& f, int i, int j, int k) {
    return f.PoleTeplot.Contains(i, j, k) ? f.GetT(i, j, k) : 0.0;
}

// Mean of the four edges of a cell: (a, b) at the near end along, (c, d) at the far
// end; a, c on the near side across, b, d on the far side.
double CtyriHrany(double a, double b, double c, double d, double fj, double fk) {
    // Each edge is interpolated linearly and the four are averaged. With a=0, b=10, c=0, d=10,
    // fj=0.5 and fk=0, the edges give 5, 5, 0 and 10, so the mean is 5.
    return ((a * (1 - fj) + b * fj) + (c * (1 - fj) + d * fj) + (a * (1 - fk) + c * fk) +
            (b * (1 - fk) + d * fk)) /
           4.0;
}

void Text(QPainter& p, int x, int y, const QString& text) {
    // A large box with TextDontClip places the text's top left at (x, y) without cutting it off.
    p.drawText(QRect(x, y, 2000, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void TextNaBile(QPainter& p, int x, int y, const QString& text, const QColor& barva) {
    p.setPen(barva);
    // Opaque mode paints a white box behind the text so it reads over coloured pixels. Transparent
    // mode is set back afterwards for later drawing.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    Text(p, x, y, text);
    p.setBackgroundMode(Qt::TransparentMode);
}

// A rectangle between two corners, right and bottom edge excluded.
void Obdelnik(QPainter& p, int x1, int y1, int x2, int y2) {
    const int l = std::min(x1, x2), t = std::min(y1, y2);
    // The corners may come in any order. With a one-pixel pen, drawRect outlines a box one pixel
    // wider and taller than the rectangle it is given, so (30, 0) and (10, 50) give an outline
    // over x 10..29 and y 0..49.
    p.drawRect(QRect(l, t, std::max(std::abs(x2 - x1) - 1, 0), std::max(std::abs(y2 - y1) - 1, 0)));
}

// x of a text beside a vertical line at x: right of it, or left of it where the picture
// would cut the text off.
int XVedleCary(QPainter& p, int x, const QString& text) {
    const int sirka = p.fontMetrics().horizontalAdvance(text);
    // Uses a 5-pixel gap. In an 800-wide picture, an 80-wide text beside x 700 starts at 705;
    // beside x 750 it would reach 835, so it goes to 665.
    return x + 5 + sirka < p.device()->width() ? x + 5 : x - 5 - sirka;
}

// Where a length is marked in the cone picture, and whether it lies beyond the drawn
// machine (marked at its end).
struct TZnacka {
    int x;
    bool ZaKoncem;
};

// The line of a length in the straight part; dashed where the length lies beyond the drawn
// machine and is shown at its end.
void CaraDelky(QPainter& p, TZnacka z, const QColor& barva) {
    p.setPen(QPen(barva, 1, z.ZaKoncem ? Qt::DashLine : Qt::SolidLine));
    // Runs from the side view's straight part, at y 200, through the whole top view, which ends at
    // y 510.
    p.drawLine(z.x, 200, z.x, 510);
}

// A quarter pie of radius 20 with its tip at (x, 200), opening upwards.
void Klin(QPainter& p, int x) {
    // Qt angles are in sixteenths of a degree: the pie starts at 45° and spans 90°, so it covers
    // 45° to 135°.
    p.drawPie(QRect(x - 20, 180, 40, 40), 45 * 16, 90 * 16);
}

QFont Pismo() {
    QFont f;
    f.setPixelSize(VelikostPisma);
    return f;
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// ---------------------------------------------------------------- matrix

TObrMat::TObrMat(int width, int height)
    : Sirka(std::max(width, 0)), Vyska(std::max(height, 0)),
      Body(static_cast<std::size_t>(Sirka) * static_cast<std::size_t>(Vyska)) {}

TObrBod TObrMat::At(int x, int y) const {
    if (!Contains(x, y))
        return {};
    // Column-major storage: in a 10×5 matrix, (x=2, y=3) is element 2·5+3 = 13. A point outside
    // the matrix reads as a default point.
    return Body[static_cast<std::size_t>(x) * Vyska + y];
}

void TObrMat::Set(int x, int y, const TObrBod& bod) {
    // Writes outside the matrix are ignored, so the drawing code may overshoot the edges.
    if (Contains(x, y))
        Body[static_cast<std::size_t>(x) * Vyska + y] = bod;
}

QImage TObrMat::ToImage() const {
    // Format_RGB888 holds three bytes per pixel in R, G, B order, as written below. Rows are read
    // across the column-major matrix.
    QImage img(Sirka, Vyska, QImage::Format_RGB888);
    for (int y = 0; y < Vyska; ++y) {
        uchar* radek = img.scanLine(y);
        for (int x = 0; x < Sirka; ++x) {
            const TObrBod& b = Body[static_cast<std::size_t>(x) * Vyska + y];
            radek[3 * x] = b.R;
            radek[3 * x + 1] = b.G;
            radek[3 * x + 2] = b.B;
        }
    }
    return img;
}

// ---------------------------------------------------------------- colour map and legend

TObrBod TempToColor(double T, double Tmin, double Tmax, double TL, double TS) {
    TObrBod b;
    b.T = T;
    // An empty or inverted range, and any T below Tmin, are grey as well; T is still stored in the
    // point.
    if (!(Tmin < Tmax) || !(T >= Tmin)) { // NaN is grey as well
        b.R = b.G = b.B = 200;
        return b;
    }
    // Upper band: x runs from 0 at TL to 1 at Tmax. With TL 1400, Tmax 1500 and T 1450, x is 0.5,
    // so R is 205 and G is 50 + 102 (102.5 rounds to even). Above Tmax, x exceeds 1 and Bajt wraps
    // the sum.
    if (T > TL) {
        const double x = Podil(T - TL, Tmax - TL, 1.0);
        b.R = Bajt(155 + Nearest(100 * x));
        b.G = Bajt(50 + Nearest(205 * x));
        b.B = 0;
    }
    // Middle band: at TL, x is 1, giving R 155, G 50 and B 0, the same as the upper band's start.
    // A band of no width uses x = 0.
    if (TS < T && T <= TL) {
        const double x = Podil(T - TS, TL - TS, 0.0);
        b.R = Bajt(100 + Nearest(55 * x));
        b.G = Bajt(Nearest(50 * x));
        b.B = Bajt(200 - Nearest(200 * x));
    }
    // Lower band: from R 0, B 50 at Tmin up to R 100, B 200 at TS, which is where the middle band
    // starts.
    if (T <= TS) {
        const double x = Podil(T - Tmin, TS - Tmin, 0.0);
        b.R = Bajt(Nearest(100 * x));
        b.G = 0;
        b.B = Bajt(50 + Nearest(150 * x));
    }
    return b;
}

void DrawLegend(QPainter& p, int x0, int y0, double Tmax, double Tmin, double TL, double TS,
                char decSep) {
    // save and restore keep the caller's pen, brush and font.
    p.save();
    p.setBrush(Qt::white);
    const double od[] = {Tmax, TL, TS};
    const double po[] = {TL, TS, Tmin};
    // Three bars of 101 one-pixel lines, from Tmax down to Tmin, starting 50 pixels right of x0.
    // The last line of one bar and the first of the next share a column and the same temperature.
    for (int bar = 0; bar < 3; ++bar)
        for (int i = 0; i <= 100; ++i) {
            const double t = od[bar] - (od[bar] - po[bar]) * i / 100.0;
            const TObrBod b = TempToColor(t, Tmin, Tmax, TL, TS);
            p.setPen(QColor(b.R, b.G, b.B));
            const int x = x0 + 50 + 100 * bar + i;
            p.drawLine(x, y0 + 20, x, y0 + 39);
        }
    p.setFont(Pismo());
    p.setPen(Qt::black);
    const double popisy[] = {Tmax, TL, TS, Tmin};
    // Four labels, 100 pixels apart, under the bars' ends, each 5 wide with 1 decimal.
    for (int n = 0; n < 4; ++n)
        Text(p, x0 + 50 + 100 * n, y0 + 40, FixedText(popisy[n], 5, 1, decSep));
    p.restore();
}

// ---------------------------------------------------------------- cross-sections

int RezNaRez(double poloha, double dz, int nz) {
    if (!(dz > 0) || nz < 1)
        return 0;
    // poloha 125 with dz 10 and nz 20 gives 12.5, which rounds to even 12. Out-of-range positions
    // clamp to 0 or 19, and a bad dz or nz gives slice 0.
    return std::clamp(NearestInt(poloha / dz), 0, nz - 1);
}

QString PopisRezu(int n, double poloha) {
    // For n 0 this gives "A - A    (", the position without decimals, then " mm)".
    const QChar pismeno(QLatin1Char(static_cast<char>('A' + n)));
    return QStringLiteral("%1 - %1    (").arg(pismeno) + FixedText(poloha, 5, 0) +
           QStringLiteral(" mm)");
}

namespace {

// 118 rows by 163 columns of samples of one slice, mirrored about the centre plane.
void DrawRez(TObrMat& mat, const TTemperatureFile& f, const TRezyVstup& in, int slice, int x0,
             int y0) {
    // The interpolation reads a node and the next one in each direction, so at least two nodes are
    // needed each way.
    if (in.nw < 2 || in.nh < 2)
        return;
    for (int i = 0; i <= 117; ++i) {
        // t runs from 0 to nh−2, so jt+1 never passes nh−1.
        const double t = i / 117.0 * (in.nh - 2);
        const int jt = Trunc(t);
        const double ft = t - jt;
        for (int j = 162; j <= 324; ++j) {
            const double w = (j - 162) / 161.5 * (in.nw - 2);
            // The last column lies a hair beyond the last node; it extrapolates the last cell.
            const int iw = std::min(Trunc(w), in.nw - 2);
            const double fw = w - iw;
            const double T =
                (Uzel(f, iw, jt, slice) * (1 - fw) + Uzel(f, iw + 1, jt, slice) * fw) * (1 - ft) +
                (Uzel(f, iw, jt + 1, slice) * (1 - fw) + Uzel(f, iw + 1, jt + 1, slice) * fw) * ft;
            const TObrBod b = TempToColor(T, in.Tmin, in.Tmax, in.TL, in.TS);
            // Column j and column 325−j get the same colour. j from 162 to 324 fills
            // x0+162..x0+324, and the mirror fills x0+1..x0+163.
            mat.Set(x0 + j, y0 + i, b);
            mat.Set(x0 + 325 - j, y0 + i, b);
        }
    }
}

} // namespace

QImage DrawRezy(const TTemperatureFile& field, const TRezyVstup& in, QSize size) {
    // All offsets below are fixed pixels, so the picture is never smaller than VelikostRezu.
    size = size.expandedTo(VelikostRezu);
    TObrMat mat(size.width(), size.height());
    std::array<QPoint, 6> posuny;
    int n = 0;
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r, ++n) {
            // Two columns of three panels, filled down the first column and then the second: c=1,
            // r=1 gives (50, 70), and c=2, r=3 gives (425, 406).
            posuny[n] = QPoint(375 * c - 325, 168 * r - 98);
            DrawRez(mat, field, in, RezNaRez(in.Rezy[n], in.dz, in.nz), posuny[n].x(),
                    posuny[n].y());
        }
    QImage img = mat.ToImage();
    QPainter p(&img);
    p.setFont(Pismo());
    p.setPen(Qt::black);
    for (n = 0; n < 6; ++n)
        Text(p, posuny[n].x() + 162, posuny[n].y() + 118, PopisRezu(n, in.Rezy[n]));
    DrawLegend(p, 400, 10, in.Tmax, in.Tmin, in.TL, in.TS, in.DecSep);
    return img;
}

// ---------------------------------------------------------------- cone picture

TRozsahTeplot RozsahPole(const TTemperatureFile& f, int nw, int nh, int nz) {
    // Tmax starts at node (0,0,0) and Tmin at 1e7. Only values above 1 can lower Tmin, so zeros do
    // not become the minimum. If no node exceeds 1, Tmin stays above Tmax and TempToColor greys
    // every point.
    TRozsahTeplot r{Uzel(f, 0, 0, 0), 10000000.0};
    for (int i = 0; i < nw; ++i)
        for (int j = 0; j < nh; ++j)
            for (int k = 0; k < nz; ++k) {
                const double t = Uzel(f, i, j, k);
                r.Tmax = std::max(r.Tmax, t);
                if (t > 1.0)
                    r.Tmin = std::min(r.Tmin, t);
            }
    return r;
}

namespace {

// Holds the state of one cone picture: references to the field, context and input, which must
// outlive it, the pixel matrix, and the node counts and scales the constructor computes once.
struct TKuzel {
    const TTemperatureFile& F;
    const TGrafKontext& K;
    const TKuzelVstup& In;
    TObrMat Mat;
    TRozsahTeplot Rozsah{};
    int nMould = 0, nStraight0 = 0, nArc = 0, Posledni = 0, ih = 0;
    double dFi = 0, s1 = 0, s2 = 0, KonecOblouku = 0, Tloustka = 0;

    TKuzel(const TTemperatureFile& f, const TGrafKontext& k, const TKuzelVstup& in, QSize size)
        : F(f), K(k), In(in), Mat(size.width(), size.height()) {
        // DelkaKrystalizatoru 800 with dz 100 gives nMould 8. nz 100 with StraightPart+Burning
        // 3000 gives nStraight0 70, nArc 62 and dFi = (π/2)/62 per node.
        nMould = NearestInt(in.DelkaKrystalizatoru / in.dz);
        nStraight0 = in.nz - NearestInt((in.StraightPart + in.Burning) / in.dz);
        nArc = nStraight0 - nMould;
        dFi = (std::numbers::pi / 2) / nArc;
        KonecOblouku = in.CrystHeight + std::numbers::pi * in.Radius / 2;
        // s1 fits everything up to KonecOblouku into 220 pixels; s2 fits StraightPart+Burning into
        // 550.
        s1 = 220.0 / KonecOblouku;
        s2 = 550.0 / (in.StraightPart + in.Burning);
        Posledni = std::clamp(in.PosledniRez, 0, in.nz - 1);
        ih = std::clamp(in.ih, 0, in.nh - 1);
        // The 60 pixels of the strand's drawn thickness are shared among nh nodes.
        Tloustka = 60.0 / in.nh;
        Rozsah = RozsahPole(f, in.nw, in.nh, in.nz);
    }

    TObrBod Barva(double T) const { return TempToColor(T, Rozsah.Tmin, Rozsah.Tmax, In.TL, In.TS); }
    void Bod(int x, int y, double T) { Mat.Set(x, y, Barva(T)); }
    // Four-edge average of the side section (fixed width index).
    double Bok(int j, int k, double fj, double fk) const {
        const int i = In.iw;
        return CtyriHrany(Uzel(F, i, j, k), Uzel(F, i, j + 1, k), Uzel(F, i, j, k + 1),
                          Uzel(F, i, j + 1, k + 1), fj, fk);
    }
    // Four-edge average of the top section (fixed thickness index).
    double Shora(int row, int col, double fv, double fu) const {
        return CtyriHrany(Uzel(F, row, ih, col), Uzel(F, row + 1, ih, col),
                          Uzel(F, row, ih, col + 1), Uzel(F, row + 1, ih, col + 1), fv, fu);
    }
    // Centred at (240, 50). At k = nMould and j = 0 the angle is 0, giving (90, 50), the bottom of
    // the mould column. At k = nStraight0 it is π/2, giving (240, 200), the start of the straight
    // part.
    QPoint ArcToPixel(int j, int k) const {
        const double fi = (k - nMould) * dFi;
        const double r = 150 + Tloustka * j;
        return {240 - NearestInt(r * std::cos(fi)), 50 + NearestInt(r * std::sin(fi))};
    }
    int StraightX(int k) const {
        // nStraight0 maps to x 240 and node nz to 790.
        return 240 + NearestInt(550.0 / (In.nz - nStraight0) * (k - nStraight0));
    }
    // The mark of a length on the straight part's scale; one beyond the drawn machine is
    // marked at the machine's end, so it is not lost off the picture.
    TZnacka ZnackaDelky(double z) const {
        const int x = 240 + NearestInt(s2 * (z - KonecOblouku));
        const int konec = 240 + NearestInt(s2 * (In.StraightPart + In.Burning));
        // With x 900 and konec 790 the mark is (790, true): shown at the end and flagged.
        return {std::min(x, konec), x > konec};
    }
    // x of a machine position (mm from the top of the mould) in the top view.
    int PolohaX(double z) const {
        // Below KonecOblouku the scale is s1 from x 20, and beyond it s2 from 240. Both give 240
        // at KonecOblouku, so the scale is continuous.
        if (z < KonecOblouku)
            return NearestInt(s1 * z + 20);
        return 240 + NearestInt(s2 * (z - KonecOblouku));
    }

    void SideView();
    void FillMouldGaps();
    void FillArcGaps();
    void FillStraightGaps();
    void TopView();
    void Overlays(QPainter& p) const;
    void Segments(QPainter& p) const;
};

// For each thickness row j there are three passes, each stopped at Posledni. The mould is a column
// from y 10 to 50 that moves left by Tloustka per row, the arc goes through ArcToPixel, and the
// straight part runs from y 200 down by Tloustka per row.
void TKuzel::SideView() {
    const int iw = In.iw;
    for (int j = 0; j < In.nh; ++j) {
        for (int k = 0; k <= std::min(Posledni, nMould); ++k)
            Bod(90 - Trunc(Tloustka * j), 10 + Trunc(40.0 / nMould * k), Uzel(F, iw, j, k));
        for (int k = nMould; k <= std::min(Posledni, nStraight0); ++k) {
            const QPoint p = ArcToPixel(j, k);
            Bod(p.x(), p.y(), Uzel(F, iw, j, k));
        }
        // When Posledni is nz−2 or beyond, the straight part runs on to the last node.
        const int kEnd = Posledni < In.nz - 2 ? Posledni : In.nz - 1;
        for (int k = nStraight0; k <= kEnd; ++k)
            Bod(StraightX(k), 200 + NearestInt(Tloustka * j), Uzel(F, iw, j, k));
    }
}

// x0 is the column of the last thickness row: 90 − Tloustka·(nh−1) = 30 + Tloustka. Unpainted
// pixels there take Bok's value; indices are capped at n−2 so that j+1 and k+1 exist.
void TKuzel::FillMouldGaps() {
    const int x0 = 30 + NearestInt(Tloustka);
    // Stops at the row that Posledni reaches, and at y 50, the mould's end.
    const int yEnd = std::min(50, 10 + Trunc(40.0 / nMould * Posledni));
    for (int x = x0; x <= 90; ++x)
        for (int y = 10; y <= yEnd; ++y) {
            if (Mat.Painted(x, y))
                continue;
            const double v = (y - 10) * nMould / 40.0;
            const int k = std::min(Trunc(v), nMould - 2);
            const double u = (x - x0) * In.nh / 60.0;
            const int j = std::min(Trunc(u), In.nh - 2);
            Bod(x, y, Bok(j, k, u - Trunc(u), v - Trunc(v)));
        }
}

void TKuzel::FillArcGaps() {
    if (Posledni <= nMould)
        return;
    // Fills between the outer arc, radius 150 + Tloustka·(nh−1) = 210 − Tloustka, and the inner
    // arc of radius 150; below y 200 it fills up to x 240. Each unpainted pixel takes the mean of
    // its painted neighbours among the eight around it.
    const int yEnd = ArcToPixel(In.nh - 1, std::min(Posledni, nStraight0)).y();
    const int yLast = std::min(260 - NearestInt(Tloustka), yEnd) - 1;
    const double ro = 210 - Tloustka;
    // The arguments stay within the arcs; the clamp keeps asin in its domain regardless.
    auto okraj = [](double r, int y) {
        // Gives the left x of the circle of radius r about (240, 50) at row y.
        return 240 - NearestInt(r * std::cos(std::asin(std::clamp((y - 50) / r, -1.0, 1.0))));
    };
    for (int y = 51; y <= yLast; ++y) {
        // Clipped on the left at the mould column, x 30 + Tloustka.
        const int xo = std::max(30 + NearestInt(Tloustka), okraj(ro, y));
        const int xi = y <= 200 ? okraj(150.0, y) : 240;
        for (int x = xo; x < xi; ++x) {
            if (Mat.Painted(x, y))
                continue;
            double suma = 0;
            int n = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if ((dx || dy) && Mat.Painted(x + dx, y + dy)) {
                        suma += Mat.At(x + dx, y + dy).T;
                        ++n;
                    }
            // A pixel with no painted neighbour stays unpainted.
            if (n > 0)
                Bod(x, y, suma / n);
        }
    }
}

void TKuzel::FillStraightGaps() {
    if (Posledni <= nStraight0)
        return;
    // Runs to Posledni's column, at most x 790.
    const int xEnd = std::min(790, StraightX(Posledni));
    const int dolu = In.nz - nStraight0;
    for (int x = 240; x <= xEnd; ++x)
        for (int y = 200; y <= 260 - NearestInt(Tloustka); ++y) {
            if (Mat.Painted(x, y))
                continue;
            const double v = (y - 200) * In.nh / 60.0;
            const int j = std::min(Trunc(v), In.nh - 2);
            // u maps x 240..790 onto the dolu nodes of the straight part. Capping at dolu−2 keeps
            // k+1 at or below nz−1.
            const double u = (x - 240) * static_cast<double>(dolu) / 550.0;
            const int k = nStraight0 + std::min(Trunc(u), dolu - 2);
            Bod(x, y, Bok(j, k, v - Trunc(v), u - Trunc(u)));
        }
}

void TKuzel::TopView() {
    auto sloupec = [this](int x, int col, double fu) {
        for (int i = 0; i <= 100; ++i) {
            // v stays within 0..nw−2 so that row+1 exists.
            const double v = i / 100.0 * (In.nw - 2);
            const int row = Trunc(v);
            const TObrBod b = Barva(Shora(row, col, v - row, fu));
            Mat.Set(x, 410 + i, b);
            Mat.Set(x, 410 - i, b);
        }
    };
    for (int x = 20; x <= 240; ++x) {
        const double u = (x - 20) / 220.0 * nStraight0;
        sloupec(x, Trunc(u), u - Trunc(u));
    }
    for (int x = 240; x <= 790; ++x) {
        const double u = (x - 240) / 550.0 * (In.nz - nStraight0 - 2);
        sloupec(x, nStraight0 + Trunc(u), u - Trunc(u));
    }
}

// Handles each of the 19 segment ends that lies past CrystHeight and no further than the arc plus
// StraightPart. Each gets a green tick in the side view: between radii 150 and 130 on the arc, or
// at y 180–200 on the straight part. It gets another tick on the scale at y 300–310, and two name
// candidates, one near the side view and one above the scale.
void TKuzel::Segments(QPainter& p) const {
    std::array<std::optional<QPoint>, 19> vnitrni; // inner end of each drawn tick
    struct TNazev {
        QPoint Bod;
        QString Text;
        int Rad; // rows it may take: 1, or 2 staggered upwards
    };
    std::vector<TNazev> nazvy;
    for (int n = 0; n < 19; ++n) {
        const double z = In.KonceSegmentu[n];
        const double zp = n == 0 ? 0.0 : In.KonceSegmentu[n - 1];
        // Skipped ends leave their vnitrni entry empty, which breaks the roller line there.
        if (z <= In.CrystHeight || z > KonecOblouku + In.StraightPart)
            continue;
        const QString nazev = Q(In.NazvySegmentu[n]);
        p.setPen(Zelena);
        if (z < KonecOblouku) {
            // fi is the arc length past CrystHeight divided by Radius. fiM puts the name at the
            // segment's middle, and for n > 0 the half length is rounded to a whole number.
            const double fi = (z - In.CrystHeight) / In.Radius;
            const double fiM =
                n == 0 ? (z / 2 - In.CrystHeight) / In.Radius
                       : (zp + Nearest(std::fabs(z - zp) / 2) - In.CrystHeight) / In.Radius;
            const QPoint a(240 - NearestInt(150 * std::cos(fi)),
                           50 + NearestInt(150 * std::sin(fi)));
            const QPoint b(240 - NearestInt(130 * std::cos(fi)),
                           50 + NearestInt(130 * std::sin(fi)));
            p.drawLine(a, b);
            vnitrni[n] = b;
            const int xt = NearestInt(s1 * z + 20);
            p.drawLine(xt, 300, xt, 310);
            nazvy.push_back(
                {{240 - NearestInt(110 * std::cos(fiM)), 50 + NearestInt(110 * std::sin(fiM))},
                 nazev,
                 1});
            // Rad 2 lets this name move up one row when its first place overlaps another.
            nazvy.push_back({{NearestInt(((z - zp) / 2 + zp) * s1 + 20), 285}, nazev, 2});
        } else {
            const int dx = NearestInt((z - KonecOblouku) * s2);
            const int xm = 240 + NearestInt(((z - zp) / 2 + zp - KonecOblouku) * s2);
            p.drawLine(240 + dx, 180, 240 + dx, 200);
            vnitrni[n] = QPoint(240 + dx, 180);
            p.drawLine(240 + dx, 300, 240 + dx, 310);
            nazvy.push_back({{xm, 160}, nazev, 2});
            nazvy.push_back({{xm, 285}, nazev, 2});
        }
    }
    // Names that would overlap move up a row or are left out.
    const QFontMetrics metrika = p.fontMetrics();
    // Each name's candidates are built with a step of −(height+1) pixels, so a second row lies
    // above the first.
    std::vector<std::vector<QRectF>> mista;
    for (const TNazev& nazev : nazvy)
        mista.push_back(MistaVRadach(
            QRectF(nazev.Bod, QSizeF(metrika.horizontalAdvance(nazev.Text), metrika.height())),
            nazev.Rad, -(metrika.height() + 1)));
    // One choice per name: an index into its candidates, or a negative value when the name is not
    // drawn.
    const std::vector<int> volba = RozmistiPopisy(mista);
    for (std::size_t i = 0; i < nazvy.size(); ++i)
        if (volba[i] >= 0) {
            const QPointF bod = mista[i][static_cast<std::size_t>(volba[i])].topLeft();
            TextNaBile(p, NearestInt(bod.x()), NearestInt(bod.y()), nazvy[i].Text, Qt::black);
        }
    // The roller line joins the inner ends of neighbouring ticks.
    p.setPen(Zelena);
    // The first tick is joined to a point at y 50, x 109 + Tloustka, beside the mould rectangle
    // that ends at x 110 + Tloustka.
    if (vnitrni[0])
        p.drawLine(QPoint(109 + NearestInt(Tloustka), 50), *vnitrni[0]);
    // Only neighbours that were both drawn are joined.
    for (int n = 1; n < 19; ++n)
        if (vnitrni[n] && vnitrni[n - 1])
            p.drawLine(*vnitrni[n], *vnitrni[n - 1]);
}

void TKuzel::Overlays(QPainter& p) const {
    const int t = NearestInt(Tloustka);
    p.setFont(Pismo());
    p.setBrush(Akva);
    p.setPen(Qt::black);
    // Two aqua rectangles flank the mould column of the side view, which lies between x 30 +
    // Tloustka and 90.
    Obdelnik(p, 90, 0, 110 + t, 50);
    Obdelnik(p, 30 + t, 0, 10, 50);
    // This mark needs a reached F.MetalurgickaDelka beyond CrystHeight; its label goes at y 276
    // beside the line.
    if (F.MetalurgickaDelkaDosazena && F.MetalurgickaDelka > In.CrystHeight) {
        const TZnacka z = ZnackaDelky(F.MetalurgickaDelka);
        CaraDelky(p, z, Purpurova);
        // The length is divided by 1000 and shown with 3 decimals in m.
        const QString text = QStringLiteral("ML = ") +
                             FixedText(F.MetalurgickaDelka / 1000, 6, 3, K.DecSep) +
                             QStringLiteral(" m");
        TextNaBile(p, XVedleCary(p, z.x, text), 276, text, Purpurova);
        p.setPen(Qt::black);
        p.setBrush(Purpurova);
        Klin(p, z.x);
    }
    // MaxMetDelka gets a red line and wedge with no text.
    if (In.MaxMetDelka > In.CrystHeight) {
        const TZnacka z = ZnackaDelky(In.MaxMetDelka);
        CaraDelky(p, z, Qt::red);
        p.setPen(Qt::red);
        p.setBrush(Qt::red);
        Klin(p, z.x);
    }
    // Four blue rows at x 340, y 80, 96, 112 and 128.
    const QString radky[] = {RadekTavba(K), RadekRychlost(K, K.OdlitaDelka), RadekPrutoky(K),
                             RadekMetalurgickaDelka(K)};
    for (int n = 0; n < 4; ++n)
        TextNaBile(p, 340, 80 + 16 * n, radky[n], Qt::blue);
    auto pyrometr = [&](double v) { return FixedText(v, 4, 0, K.DecSep) + QStringLiteral(" °C"); };
    TextNaBile(p, 240, 140, pyrometr(F.VypocetPyrometr1), Qt::blue);
    TextNaBile(p, 550, 140, pyrometr(F.VypocetPyrometr2), Qt::blue);

    // The end of the mould on the s1 scale, used for the two aqua rectangles at y 285–310 and
    // 510–535.
    const int xKrystal = NearestInt(s1 * In.DelkaKrystalizatoru + 20);
    p.setPen(Qt::black);
    p.setBrush(Akva);
    Obdelnik(p, 10, 285, xKrystal, 310);
    Obdelnik(p, 10, 510, xKrystal, 535);
    // Segments draws after the rectangles, so its ticks and names lie on top of them.
    Segments(p);

    // xk marks the end of StraightPart alone; Burning lies beyond it.
    const int xk = 240 + NearestInt(s2 * In.StraightPart);
    p.setPen(QPen(Akva));
    p.drawLine(240, 200, 240, 510);
    p.drawLine(xk, 200, xk, 510);
    TextNaBile(p, 245, 260, QStringLiteral("Konec oblouku"), Qt::black);
    const QString klec = QStringLiteral("Konec klece");
    TextNaBile(p, XVedleCary(p, xk, klec), 260, klec, Qt::black);
    p.setPen(Zelena);
    p.drawLine(xKrystal, 300, xk, 300);
    for (int n = 0; n < 6; ++n) {
        // The six cross-sections are marked A to F below the top view, at y 510–525, placed by
        // PolohaX.
        const int x = PolohaX(In.Rezy[n]);
        p.setPen(Qt::black);
        p.drawLine(x, 525, x, 510);
        Text(p, x, 525, QString(QLatin1Char(static_cast<char>('A' + n))));
    }
    DrawLegend(p, 400, 10, Rozsah.Tmax, Rozsah.Tmin, In.TL, In.TS, K.DecSep);
}

} // namespace

bool KuzelLzeKreslit(const TKuzelVstup& in) {
    // Checks what the cone picture divides by and indexes. It needs nMould ≥ 2, since the mould
    // fill uses nMould−2, at least one arc node, since dFi divides by nArc, and two straight
    // nodes.
    if (in.nw < 2 || in.nh < 2 || !(in.dz > 0) || in.iw < 0 || in.iw >= in.nw)
        return false;
    const double prima = in.StraightPart + in.Burning;
    if (!(prima > 0) || !(in.Radius > 0) ||
        !(in.CrystHeight + std::numbers::pi * in.Radius / 2 > 0))
        return false;
    const int nMould = NearestInt(in.DelkaKrystalizatoru / in.dz);
    const int nStraight0 = in.nz - NearestInt(prima / in.dz);
    return nMould >= 2 && nStraight0 - nMould >= 1 && in.nz - nStraight0 >= 2;
}

QImage DrawKuzel(const TTemperatureFile& field, const TGrafKontext& kontext, const TKuzelVstup& in,
                 QSize size) {
    // All cone coordinates are fixed pixels, so the picture is never smaller than VelikostKuzele.
    size = size.expandedTo(VelikostKuzele);
    if (!KuzelLzeKreslit(in)) {
        // An input that cannot be drawn gives a white picture of the full size.
        QImage blank(size, QImage::Format_RGB888);
        blank.fill(Qt::white);
        return blank;
    }
    TKuzel kuzel(field, kontext, in, size);
    kuzel.SideView();
    kuzel.FillMouldGaps();
    kuzel.FillArcGaps();
    kuzel.FillStraightGaps();
    kuzel.TopView();
    QImage img = kuzel.Mat.ToImage();
    QPainter p(&img);
    kuzel.Overlays(p);
    return img;
}
