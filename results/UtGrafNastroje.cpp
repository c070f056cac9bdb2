/*
 * Builds the 3-D surface views of the viewers and the small 2-D chart helpers they share.
 * VytvorPlochu makes a surface only when OpenGLDostupne passes, gives it its axes, styles it
 * through NastavPlochu3D, adds one range-gradient series and sets the camera. The data come later
 * through NaplnPlochu, which sizes the horizontal axis ticks from the rows before it replaces the
 * series array and its gradient. SoftwareOpenGL probes the renderer once and keeps the answer for
 * the whole run. The 2-D side covers a legendless chart, a hidden red note, the coefficient-axis
 * scale, SVG export, landscape printing and a chart popup.
 */
#include "results/UtGrafNastroje.h"

#include "results/UtFormular.h"
#include "results/UtGraphEx.h"
#include "results/UtOsaHodnot3D.h"
#include "results/UtOsy3D.h"
#include "results/UtSouborDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/qutils.h>

#include <algorithm>
#include <cmath>

namespace {
// Number of colours in the surface scale; PaletaPlochy divides by KrokuPalety - 1, so it must stay
// at least 2.
constexpr int KrokuPalety = 32;

// A value axis with its title shown, returned without a parent for the surface's setAxisX/Y/Z.
QValue3DAxis* Osa(const QString& titulek) {
    auto* osa = new QValue3DAxis;
    osa->setTitle(titulek);
    osa->setTitleVisible(true);
    return osa;
}

} // namespace

// A heap array is returned even when empty, so resetArray always gets one; three rows of two
// points pass, while one row, or any row of one point, gives an empty surface.
QSurfaceDataArray* DataPlochy(const std::vector<std::vector<QVector3D>>& radky) {
    auto* data = new QSurfaceDataArray;
    // A single short row empties the whole surface, not only that row.
    const bool prazdna =
        radky.size() < 2 ||
        std::any_of(radky.begin(), radky.end(), [](const auto& r) { return r.size() < 2; });
    if (prazdna)
        return data;
    data->reserve(static_cast<qsizetype>(radky.size()));
    for (const std::vector<QVector3D>& radek : radky) {
        auto* r = new QSurfaceDataRow;
        r->reserve(static_cast<qsizetype>(radek.size()));
        for (const QVector3D& bod : radek)
            r->append(QSurfaceDataItem(bod));
        data->append(r);
    }
    return data;
}

std::vector<double> KrokyOd(double od, double do_, double krok) {
    std::vector<double> kroky{od};
    // The negated test also turns away a NaN step; these cases, and od above do_, give just {od}.
    if (!(krok > 0.0) || !std::isfinite(od) || !std::isfinite(do_))
        return kroky;
    const double tolerance = krok * 1e-9;
    for (long n = 1;; ++n) {
        const double v = od + static_cast<double>(n) * krok;
        if (v > do_ + tolerance)
            break;
        kroky.push_back(v);
    }
    return kroky;
}

// With N = h.size() - 1 the row has 2N + 1 points; h = {5, 7, 9} and nw = 10 give x = 8..12 with
// heights 9, 7, 5, 7, 9.
void PridejZrcadlenyRadek(TPlocha& plocha, const std::vector<double>& h, int nw, float z) {
    std::vector<QVector3D> radek;
    const int N = static_cast<int>(h.size()) - 1;
    radek.reserve(static_cast<std::size_t>(2 * N + 1));
    for (int n = -N; n <= N; ++n)
        radek.emplace_back(float(nw + n), float(h[static_cast<std::size_t>(std::abs(n))]), z);
    plocha.push_back(std::move(radek));
}

std::vector<QColor> PaletaPlochy() {
    std::vector<QColor> barvy;
    for (int n = 0; n < KrokuPalety; ++n) {
        // Blue for the lowest values through green and yellow to red for the highest.
        const double podil = double(n) / (KrokuPalety - 1);
        // fromHsvF takes hue as a fraction of the circle, so degrees are divided by 360: n = 0
        // gives 240/360, n = 31 gives 0.
        barvy.push_back(QColor::fromHsvF(float((1.0 - podil) * 240.0 / 360.0), 1.0f, 1.0f));
    }
    return barvy;
}

// Nothing is cached here: each call makes a throwaway context on the stack, which goes away on
// return.
bool OpenGLDostupne() {
    // These platforms cannot embed the surface's window even where they make a context.
    const QString platforma = QGuiApplication::platformName();
    if (platforma == QLatin1String("offscreen") || platforma == QLatin1String("minimal"))
        return false;
    QOpenGLContext kontext;
    return kontext.create();
}

// The lambda runs only on the first call; a context that cannot be made or made current counts as
// hardware drawing (false).
bool SoftwareOpenGL() {
    static const bool software = [] {
        QOffscreenSurface povrch;
        povrch.create();
        QOpenGLContext kontext;
        if (!kontext.create() || !kontext.makeCurrent(&povrch))
            return false;
        // glGetString answers only with a current context, hence the offscreen surface made
        // current before the query and released after it.
        const auto* text = kontext.functions()->glGetString(GL_RENDERER);
        const QString renderer =
            QString::fromLatin1(reinterpret_cast<const char*>(text)).toLower();
        kontext.doneCurrent();
        return renderer.contains(QLatin1String("llvmpipe")) ||
               renderer.contains(QLatin1String("softpipe")) ||
               renderer.contains(QLatin1String("swrast")) ||
               renderer.contains(QLatin1String("software"));
    }();
    return software;
}

// The flag of qDefaultSurfaceFormat asks for antialiasing, so a software renderer gets a format
// without multisampling.
Q3DSurface* NovaPlocha3D() {
    const bool software = SoftwareOpenGL();
    const QSurfaceFormat format = qDefaultSurfaceFormat(!software);
    auto* plocha = new Q3DSurface(&format);
    if (software)
        plocha->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    return plocha;
}

void NastavOddelovacPlochy(Q3DSurface* plocha, char decSep) {
    if (!plocha)
        return;
    const QLocale locale = DisplayLocale(decSep);
    if (plocha->locale() != locale)
        plocha->setLocale(locale);
}

// Works on the axes the surface has at the call, so VytvorPlochu sets its own axes first; axes set
// later would lack the shown titles.
void NastavPlochu3D(Q3DSurface* plocha, char decSep) {
    if (!plocha)
        return;
    NastavOddelovacPlochy(plocha, decSep);
    Q3DTheme* tema = plocha->activeTheme();
    QFont pismo = tema->font();
    pismo.setPointSizeF(BodyPismaPlochy);
    tema->setFont(pismo);
    for (QAbstract3DAxis* osa : {static_cast<QAbstract3DAxis*>(plocha->axisX()),
                                 static_cast<QAbstract3DAxis*>(plocha->axisY()),
                                 static_cast<QAbstract3DAxis*>(plocha->axisZ())})
        osa->setTitleVisible(true);
    PopiskyNadPodlahou(plocha->axisY());
}

// The target and zoom are set after the preset so that they apply on top of it; zoom 100 becomes a
// zoom level of 80.
void NastavKameru3D(Q3DSurface* plocha, float zoom) {
    if (!plocha)
        return;
    Q3DCamera* kamera = plocha->scene()->activeCamera();
    kamera->setCameraPreset(Q3DCamera::CameraPresetIsometricRightHigh);
    kamera->setTarget(QVector3D(0.0f, -0.3f, 0.0f));
    kamera->setZoomLevel(zoom * PodilZoomu3D);
}

// Callers must check for null; the later helpers (NastavPlochu3D, NaplnPlochu, PopiskyOsPlochy)
// return at once on a null surface.
Q3DSurface* VytvorPlochu(QVBoxLayout* layout, QWidget* owner, const QString& osaX,
                         const QString& osaY, const QString& osaZ, char decSep) {
    if (!OpenGLDostupne()) {
        auto* poznamka = new QLabel(
            QStringLiteral("Prostorový graf nelze zobrazit: displej nepodporuje OpenGL."), owner);
        poznamka->setAlignment(Qt::AlignCenter);
        layout->addWidget(poznamka, 1);
        return nullptr;
    }
    auto* plocha = NovaPlocha3D();
    plocha->setAxisX(Osa(osaX));
    plocha->setAxisY(Osa(osaY));
    plocha->setAxisZ(Osa(osaZ));
    // The value axis shows whole numbers only.
    plocha->axisY()->setLabelFormat(QStringLiteral("%.0f"));
    NastavPlochu3D(plocha, decSep);
    auto* rada = new QSurface3DSeries;
    rada->setDrawMode(QSurface3DSeries::DrawSurface);
    // The range gradient colours the surface by height, using the gradient NaplnPlochu sets.
    rada->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
    plocha->addSeries(rada);
    NastavKameru3D(plocha);
    // The surface is a window, so it is wrapped in a container widget owned by owner, with stretch
    // 1 like the note.
    layout->addWidget(QWidget::createWindowContainer(plocha, owner), 1);
    return plocha;
}

// The page widget has no parent and owns its layout and labels; Plocha is null where the note
// stands instead.
TStrana3D VytvorStranu3D(const QString& titulek, const QString& osaX, const QString& osaY,
                         const QString& osaZ, char decSep) {
    TStrana3D s;
    s.Strana = new QWidget;
    auto* l = new QVBoxLayout(s.Strana);
    s.Titulek = new QLabel(titulek);
    QFont tucne = s.Titulek->font();
    tucne.setBold(true);
    s.Titulek->setFont(tucne);
    s.Titulek->setAlignment(Qt::AlignCenter);
    l->addWidget(s.Titulek);
    s.Plocha = VytvorPlochu(l, s.Strana, osaX, osaY, osaZ, decSep);
    s.Paticka = new QLabel;
    l->addWidget(s.Paticka);
    return s;
}

// Returned without a parent; the caller places it.
TGraphEx* GrafBezLegendy(const QString& osaX, const QString& osaY, char decSep) {
    auto* g = new TGraphEx;
    g->SetDecSep(decSep);
    g->SetLegend(TGraphEx::TLegenda::Skryta);
    g->SetAxisTitle(g->XAxis(), osaX);
    g->SetAxisTitle(g->YAxis(), osaY);
    return g;
}

QLabel* ZpravaOkna() {
    auto* zprava = new QLabel;
    zprava->setWordWrap(true);
    zprava->setStyleSheet(QStringLiteral("color: red"));
    zprava->hide();
    return zprava;
}

// Needs a surface from VytvorPlochu: the first series is the one it added.
void NaplnPlochu(Q3DSurface* plocha, const TPlocha& data) {
    if (!plocha)
        return;
    QSurface3DSeries* rada = plocha->seriesList().first();
    // The ticks are sized from the new rows before the data are replaced.
    PopiskyOsPlochy(plocha, data);
    rada->dataProxy()->resetArray(DataPlochy(data));
    QLinearGradient prechod(0, 0, 1, 1);
    const std::vector<QColor> barvy = PaletaPlochy();
    for (std::size_t n = 0; n < barvy.size(); ++n)
        prechod.setColorAt(double(n) / double(barvy.size() - 1), barvy[n]);
    rada->setBaseGradient(prechod);
}

namespace {

// The default tick count of the library's axes: enough for a long axis.
constexpr int NejviceUseku = 5;

// The segments and label format of one axis so long, running from `od` to `po`.
void NastavPopiskyOsy(QValue3DAxis* osa, float delka, float od, float po, float vyska) {
    // Rotated labels take a different spacing, which RozestupPopisku3D is told of.
    const bool natocene = osa->labelAutoRotation() > 0.0f;
    // The longer end label decides, written with the decimals of the step it leads to.
    int useky = NejviceUseku;
    QString format = QStringLiteral("%.0f");
    const auto delkaTextu = [&format](float v) {
        return int(QString::asprintf(qPrintable(format), double(v)).size());
    };
    // The first pass measures the end labels as whole numbers; its step sets the decimals, and the
    // second pass measures again with them, since wider labels may allow fewer segments.
    for (int pokus = 0; pokus < 2; ++pokus) {
        const int znaku = std::max(delkaTextu(od), delkaTextu(po));
        useky = UsekyOsy3D(delka, RozestupPopisku3D(vyska, znaku, natocene), NejviceUseku);
        format = FormatPopisku3D(po - od, useky);
    }
    osa->setSegmentCount(useky);
    osa->setLabelFormat(format);
}

} // namespace

// Empty data leave all four bounds at 0, so both axes are sized for zero length.
void PopiskyOsPlochy(Q3DSurface* plocha, const TPlocha& data) {
    if (!plocha)
        return;
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    bool prvni = true;
    for (const std::vector<QVector3D>& radek : data)
        for (const QVector3D& b : radek) {
            x0 = prvni ? b.x() : std::min(x0, b.x());
            x1 = prvni ? b.x() : std::max(x1, b.x());
            z0 = prvni ? b.z() : std::min(z0, b.z());
            z1 = prvni ? b.z() : std::max(z1, b.z());
            prvni = false;
        }
    const TDelkyOs3D delky =
        DelkyOs3D(plocha->aspectRatio(), plocha->horizontalAspectRatio(), x1 - x0, z1 - z0);
    // The label height follows the theme font, which NastavPlochu3D enlarges.
    const float vyska = VyskaPopisku3D(float(plocha->activeTheme()->font().pointSizeF()));
    NastavPopiskyOsy(plocha->axisX(), delky.X, x0, x1, vyska);
    NastavPopiskyOsy(plocha->axisZ(), delky.Z, z0, z1, vyska);
}

// Two empty ends make an axis automatic; each chart is redrawn at once.
void NastavOsyAlfa(std::initializer_list<TGraphEx*> grafy, bool automaticky, double max) {
    for (TGraphEx* g : grafy) {
        if (automaticky)
            g->SetAxisRange(g->YAxis(), std::nullopt, std::nullopt);
        else
            g->SetAxisRange(g->YAxis(), 0.0, max);
        g->Replot();
    }
}

// No dotaz, or an empty answer, counts as cancelled and writes nothing.
bool ExportSvg(TGraphEx& graf, const QString& navrh,
               const std::function<QString(const QString&)>& dotaz) {
    QString soubor = dotaz ? dotaz(navrh) : QString();
    if (soubor.isEmpty())
        return false;
    // The suffix test ignores case: "graf" becomes "graf.svg", "A.SVG" stays as it is.
    if (!soubor.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        soubor += QStringLiteral(".svg");
    return graf.SaveChart(soubor);
}

// Fits as the dotaz of ExportSvg once the parent is bound.
QString DotazSvg(QWidget* parent, const QString& navrh) {
    return SouborKUlozeni(parent, QStringLiteral("Export grafu"), navrh,
                          QStringLiteral("SVG (*.svg)"));
}

// Landscape is set before the dialog so that it opens with it; printing happens only on Accepted.
void TiskNaSirku(TGraphEx& graf, QWidget* parent) {
    QPrinter tiskarna;
    tiskarna.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&tiskarna, parent);
    if (dialog.exec() == QDialog::Accepted)
        graf.PrintTo(tiskarna);
}

// The menu is a child of the chart and goes with it; connect keeps its own copy of each action, so
// the by-value parameters and the pointer array need last only through the loop.
QMenu* PopupGrafu(TGraphEx& graf, std::function<void()> kopie, std::function<void()> exportSvg,
                  std::function<void()> tisk) {
    auto* menu = new QMenu(&graf);
    const std::pair<const char*, std::function<void()>*> polozky[] = {
        {"&Kopie", &kopie}, {"&Export", &exportSvg}, {"&Tisk", &tisk}};
    for (const auto& [text, akce] : polozky) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setEnabled(static_cast<bool>(*akce));
        if (*akce)
            QObject::connect(a, &QAction::triggered, &graf, *akce);
    }
    // The custom policy makes the plot emit its position in widget coordinates, mapped to global
    // ones for the popup.
    graf.Plot()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(graf.Plot(), &QWidget::customContextMenuRequested, menu,
                     [menu, &graf](const QPoint& p) { menu->popup(graf.Plot()->mapToGlobal(p)); });
    return menu;
}
