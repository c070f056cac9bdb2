/*
 * Draws the transverse temperature profile at one cross-section. A typed distance goes from the
 * edit to SectionChanged, which calls VolbaRezu to get the slice, stores it in Stav and redraws.
 * ReDraw pulls the face and side points for that slice from the field into series 1, 3 and 4;
 * series 2 (pyrometers) is cleared and hidden each time. AfterDraw paints the section label, the
 * zone names and the pyrometer mark into the margin reserved below the plot. The check boxes
 * switch series visibility and the legend.
 */
#include "results/UFProfil.h"

#include "model/UoDef.h"
#include "results/UFKrivky.h"
#include "results/UtFormular.h"
#include "results/UtGrafKonvence.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace {

constexpr double TeplotaOd = 600.0; // °C, the temperature axis
constexpr double TeplotaDo = 1600.0;
constexpr double PolohaPyrometru = 220.0;       // mm below the mould end
constexpr double MezEditu = 1e6;                // the edit keeps whatever the user types
constexpr int VyskaPisma = 12;                  // pixels
// With a 12 px font this is 86 + 24 = 110 px. The texts are drawn 70 and 86 px below the plot's
// bottom edge.
constexpr int MistoTextu = 86 + 2 * VyskaPisma; // below the plot

const QColor BarvaModra(0, 0, 255);

} // namespace

TFProfil::TRez TFProfil::VolbaRezu(double z, double dz, int nz) {
    // A NaN or negative distance fails this test and becomes 0.
    if (!(z >= 0.0 && z <= NejvetsiRez))
        z = 0.0;
    // No step along the strand: only the meniscus slice can be meant.
    if (!(dz > 0.0))
        return {};
    // Only the slice is rounded; z stays as typed. Example: z = 1234, dz = 100, nz = 50 gives k =
    // 12 and the section {1234, 12}. With nz = 10, k = 12 exceeds 9, giving {0, 0}.
    const double k = std::nearbyint(z / dz);
    if (!(k <= nz - 1))
        return {};
    return {z, static_cast<int>(k)};
}

std::vector<QPointF> TFProfil::ProfilSirky(const TTemperatureFile& pole, int j, int k, double dw) {
    std::vector<QPointF> body;
    // The check on the last column of row j guards every GetT read in the loop.
    const bool uvnitr = pole.nw >= 1 && j >= 0 && j < pole.nh && k >= 0 && k < pole.nz &&
                        pole.PoleTeplot.Contains(pole.nw - 1, j, k);
    if (!uvnitr)
        return body;
    // Each node yields two points, one mirrored. Example: nw = 3, dw = 10 gives (0,T0), (0,T0),
    // (10,T1), (-10,T1), (20,T2), (-20,T2).
    for (int i = 0; i < pole.nw; ++i) {
        const double t = pole.GetT(i, j, k);
        body.emplace_back(i * dw, t);
        body.emplace_back(-i * dw, t);
    }
    return body;
}

std::vector<QPointF> TFProfil::ProfilBoku(const TTemperatureFile& pole, int k, double dh) {
    std::vector<QPointF> body;
    const bool uvnitr = pole.nw >= 1 && pole.nh >= 1 && k >= 0 && k < pole.nz &&
                        pole.PoleTeplot.Contains(pole.nw - 1, pole.nh - 1, k);
    if (!uvnitr)
        return body;
    for (int j = 0; j < pole.nh; ++j)
        body.emplace_back(j * dh, pole.GetT(pole.nw - 1, j, k));
    return body;
}

QString TFProfil::PopisRezu(const TRez& rez) {
    return QStringLiteral("Příčný řez %1 = %2 mm").arg(rez.k, 4).arg(FixedText(rez.z, 5, 0));
}

QStringList TFProfil::TextyZony(double z, const TGrafKontext& k) {
    // A is the mould end below the meniscus; E is the quarter arc R·π/2 less half the mould height
    // and the level. Example: CrystHeight 900, Level 100, Radius 10000, StraightPart 2000 gives A
    // = 800, E ≈ 15158 and a straight-zone end ≈ 17158. A z of 1000 then shows the radius zone; z
    // = 0 or z = 800 shows none.
    const double A = k.CrystHeight - k.Level;
    const double E = k.Radius * std::numbers::pi / 2.0 - k.CrystHeight / 2.0 - k.Level;
    const double konecRovne = E + k.StraightPart;
    QStringList texty;
    if (0.0 < z && z < A)
        texty << QStringLiteral("Crystallyzer");
    if (A < z && z < E)
        texty << QStringLiteral("Secondary colling zone = radius");
    if (E < z && z < konecRovne)
        texty << QStringLiteral("Secondary colling zone");
    if (z > konecRovne)
        texty << QStringLiteral("Terciary colling zone");
    return texty;
}

bool TFProfil::UPyrometru(double z, const TGrafKontext& k, double dz) {
    // With the example above, p = 1020; for dz = 100 the mark shows for 920 < z < 1120.
    const double p = k.CrystHeight - k.Level + PolohaPyrometru;
    return p - dz < z && z < p + dz;
}

TFProfil::TFProfil(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
                   QWidget* parent)
    : TFGraf(4, kontext, parent), Pole(pole), Slab(slab) {
    CentreOnScreen(this);
    // The chart is built before the panel, because checking the boxes fires CheckBoxClick, which
    // needs the series.
    BuildChart();
    BuildPanel();
    // Qt check boxes start unchecked, so each setChecked(true) emits toggled and runs
    // CheckBoxClick.
    for (QCheckBox* volba : Volby)
        volba->setChecked(true);
    ReDraw();
}

void TFProfil::BuildChart() {
    TGraphEx& g = *Chart();
    g.SetTitle(QStringLiteral("Teplotní profil"));
    g.SetAxisTitle(g.XAxis(), QStringLiteral("Příčné rozměry [mm]"));
    g.SetAxisTitle(g.YAxis(), QStringLiteral("Teplota [°C]"));
    g.SetAxisRange(g.XAxis(), -Slab.Width / 2.0, Slab.Width / 2.0);
    g.SetAxisRange(g.YAxis(), TeplotaOd, TeplotaDo);
    g.SetLegend(TGraphEx::TLegenda::Dole);
    g.SetFooterStyle(Qt::AlignRight, BarvaModra);
    // Rady[n-1] is Series(n); the error bars belong to series 2 and are kept out of the legend.
    Rady[0] = g.AddLineSeries(QStringLiteral("Small Radius"), QColor(0, 128, 255), 2.0);
    Rady[1] = g.AddLineSeries(QStringLiteral("Pyrometers"), QColor(0, 128, 0), 2.0);
    Chyby = g.AddErrorBars(Rady[1], QStringLiteral("Pyrometers"), QColor(0, 128, 0));
    Chyby->setPen(QPen(QColor(0, 128, 0), 3));
    Chyby->setWhiskerWidth(20);
    Chyby->removeFromLegend();
    Rady[2] = g.AddLineSeries(QStringLiteral("Large Radius"), QColor(255, 0, 0), 2.0);
    Rady[3] = g.AddLineSeries(QStringLiteral("Height"), QColor(0, 255, 0), 2.0);
    // Room below the plot for the section and zone texts.
    g.Plot()->axisRect()->setMinimumMargins(QMargins(0, 0, 0, MistoTextu));
    g.SetAfterDraw([this](QPainter& painter) { AfterDraw(painter); });
}

void TFProfil::BuildPanel() {
    auto* skupina = new QGroupBox(QStringLiteral("&Graf"), this);
    auto* radek = new QHBoxLayout(skupina);
    const std::array<const char*, 3> texty = {"&Malý rádius", "&Velký rádius", "&Bok"};
    for (std::size_t n = 0; n < Volby.size(); ++n) {
        Volby[n] = new QCheckBox(QString::fromUtf8(texty[n]), skupina);
        radek->addWidget(Volby[n]);
        connect(Volby[n], &QCheckBox::toggled, this,
                [this, n] { CheckBoxClick(static_cast<int>(n) + 1); });
    }
    Edit = NewFloatSpin(-MezEditu, MezEditu, Slab.dz, 1, Kontext().DecSep);
    Edit->ProPohled();
    // The value is set before the connection, so setup causes no SectionChanged.
    Edit->setValue(0.0);
    // The section moves to a confirmed distance, not to each partial number typed.
    Edit->setKeyboardTracking(false);
    connect(Edit, &QDoubleSpinBox::valueChanged, this, &TFProfil::SectionChanged);
    BottomPanel()->insertWidget(0, skupina);
    BottomPanel()->insertWidget(1, new QLabel(QStringLiteral("Řez [mm]"), this));
    BottomPanel()->insertWidget(2, Edit);
    if (OkButton())
        OkButton()->setToolTip(QStringLiteral("Zavře panel zobrazení teplotní historie"));
}

void TFProfil::SectionChanged(double z) {
    Stav = VolbaRezu(z, Slab.dz, Pole.nz);
    ReDraw();
}

// Each box switches its own profile; the legend stays only while another box is on.
void TFProfil::CheckBoxClick(int n) {
    // Series 2 (pyrometers) has no box; boxes 1, 2 and 3 map to series 1, 3 and 4.
    static constexpr std::array<int, 3> rady = {1, 3, 4};
    TGraphEx& g = *Chart();
    g.SetSeriesVisible(Series(rady[static_cast<std::size_t>(n - 1)]), CheckBox(n)->isChecked());
    bool jina = false;
    for (int m = 1; m <= 3; ++m)
        jina = jina || (m != n && CheckBox(m)->isChecked());
    g.SetLegend(jina ? TGraphEx::TLegenda::Dole : TGraphEx::TLegenda::Skryta);
    g.Replot();
}

void TFProfil::ReDraw() {
    // Another result file may have fewer slices than the one the section was chosen on.
    if (Stav.k < 0 || Stav.k > Pole.nz - 1)
        Stav = {};
    const int k = Stav.k;
    // Row 0 is the small radius and row nh-1 the large radius; all profiles use the same slice k.
    SetSeriesPoints(Series(1), ProfilSirky(Pole, 0, k, Slab.dw));
    Series(2)->data()->clear();
    SetSeriesPoints(Series(3), ProfilSirky(Pole, Pole.nh - 1, k, Slab.dw));
    SetSeriesPoints(Series(4), ProfilBoku(Pole, k, Slab.dh));
    Chart()->SetSeriesVisible(Series(2), false);
    SetPaticka(Paticka());
    Chart()->Replot();
}

void TFProfil::AfterDraw(QPainter& painter) {
    // L and B are the plot's left and bottom edges in widget pixels; every text lies in the
    // reserved margin below B.
    const QRect plocha = Chart()->PlotRect();
    const int L = plocha.x();
    const int B = plocha.y() + plocha.height();
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPixelSize(VyskaPisma);
    painter.setFont(pismo);
    painter.setPen(BarvaModra);
    KresliText(painter, QPoint(L, B + 70), PopisRezu(Stav));
    for (const QString& zona : TextyZony(Stav.z, Kontext()))
        KresliText(painter, QPoint(L, B + 86), zona);
    if (UPyrometru(Stav.z, Kontext(), Slab.dz))
        KresliText(painter, QPoint(L + 150, B + 86), QStringLiteral("Pyrometers"));
}
