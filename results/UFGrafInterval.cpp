/*
 * Builds and refreshes the kind-6 view: a 3-D surface of local solidification times over the
 * cross-section, with a picture tool bar, a bold title and a text footer. The constructor adds the
 * tool bar, title, surface (or a note when OpenGL is missing) and footer to the frame's body in
 * that order, then calls ReDraw. ReDraw hands the surface rows to the Rytmus pacer, which fills
 * the surface in its own time, while the footer text is set at once from MaxCasTuhnuti and
 * PatickaIntervalu.
 */
#include "results/UFGrafInterval.h"

#include "model/UoDef.h"
#include "results/UtFormular.h"
#include "results/UtGrafNastroje.h"
#include "results/UtObrazek.h"

#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DSurface>

#include <cstdlib>

namespace {

const QColor BarvaSite(128, 128, 128); // grey pen of the surface

// Builds a titled value axis for one direction of the surface; the caller passes it straight to
// setAxisX, setAxisY or setAxisZ.
QValue3DAxis* Osa(const QString& titulek) {
    auto* osa = new QValue3DAxis;
    osa->setTitle(titulek);
    osa->setTitleVisible(true);
    // Labels and titles turn towards the viewer, so no axis is read edge-on.
    osa->setLabelAutoRotation(90);
    osa->setTitleFixed(false);
    return osa;
}

} // namespace

TFGrafInterval::TMaximum TFGrafInterval::MaxCasTuhnuti(const TTemperatureFile& pole) {
    TMaximum m;
    // The guard tests only the last node, at index 2, before the loop reads every node of the
    // field.
    if (pole.nw < 1 || pole.nh < 1 || !pole.PoleTuhnuti.Contains(pole.nw - 1, pole.nh - 1, 2))
        return m;
    for (int j = 0; j < pole.nh; ++j)
        for (int i = 0; i < pole.nw; ++i)
            if (pole.PoleTuhnuti(i, j, 2) >= m.Cas)
                m = {pole.PoleTuhnuti(i, j, 2), i, j};
    return m;
}

std::vector<std::vector<QVector3D>> TFGrafInterval::PlochaIntervalu(const TTemperatureFile& pole) {
    std::vector<std::vector<QVector3D>> radky;
    if (pole.nw < 1 || pole.nh < 1 || !pole.PoleTuhnuti.Contains(pole.nw - 1, pole.nh - 1, 2))
        return radky;
    const int nw = pole.nw;
    for (int j = 0; j < pole.nh; ++j) {
        std::vector<QVector3D> radek;
        // The node is |x - nw|; for nw = 3, x = 1..5 reads nodes 2, 1, 0, 1, 2, so node 0 sits at
        // x = 3 and both edges at node nw-1.
        for (int x = 1; x <= 2 * nw - 1; ++x) {
            const double cas = pole.PoleTuhnuti(std::abs(x - nw), j, 2);
            radek.emplace_back(float(x), float(cas), float(j));
        }
        radky.push_back(std::move(radek));
    }
    return radky;
}

QStringList TFGrafInterval::PatickaIntervalu(const TGrafKontext& k, const TMaximum& m, double dw,
                                             double dh) {
    // Node indices become millimetres here: i = 4 with dw = 2.5 places the maximum 10 mm across
    // the width.
    return PatickaGrafu(6, k, RadekCasTuhnutiMax(k, m.Cas, m.i * dw, m.j * dh));
}

std::vector<QColor> TFGrafInterval::Paleta() {
    return PaletaPlochy();
}

bool TFGrafInterval::OpenGLDostupne() {
    return ::OpenGLDostupne();
}

TFGrafInterval::TFGrafInterval(const TTemperatureFile& pole, const TSlab& slab,
                               const TGrafKontext& kontext, QWidget* parent)
    : TFGraf(6, kontext, parent), Pole(pole), Slab(slab) {
    CentreOnScreen(this);
    setToolTip(QStringLiteral("Zobrazuje čas v intervalu tuhnutí"));
    // The tool bar calls Obrazek only when an action is used, so it sees the surface that
    // BuildSurface creates further down.
    Nastroje = NastrojeObrazku(this, [this] { return Obrazek(); });
    Telo()->addWidget(Nastroje);
    auto* titulek = new QLabel(QStringLiteral("Místní interval tuhnutí"), this);
    QFont tucne = titulek->font();
    tucne.setBold(true);
    titulek->setFont(tucne);
    titulek->setAlignment(Qt::AlignCenter);
    Telo()->addWidget(titulek);
    BuildSurface();
    // The footer label must exist before ReDraw below, which writes its text.
    Paticka = new QLabel(this);
    Paticka->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Telo()->addWidget(Paticka);
    ReDraw();
}

void TFGrafInterval::BuildSurface() {
    // Without OpenGL, Plocha stays null and the note takes the stretching place of the surface.
    if (!OpenGLDostupne()) {
        auto* poznamka = new QLabel(
            QStringLiteral("Prostorový graf nelze zobrazit: displej nepodporuje OpenGL."), this);
        poznamka->setAlignment(Qt::AlignCenter);
        Telo()->addWidget(poznamka, 1);
        return;
    }
    // screen() may be null; only a known depth below 16 bits shows the message.
    if (screen() && !DostatekBarev(screen()->depth()))
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("This demo looks much better with\r16k colors "
                                                "or greater."));
    Plocha = NovaPlocha3D();
    // The surface stands on the grid's nodes: across the width from one edge to the other
    // and across the thickness from the small-radius face.
    Plocha->setAxisX(Osa(QStringLiteral("Šířka [uzel]")));
    Plocha->setAxisY(Osa(QStringLiteral("Interval tuhnutí [s]")));
    Plocha->setAxisZ(Osa(QStringLiteral("Tloušťka [uzel]")));
    Plocha->axisY()->setLabelFormat(QStringLiteral("%.1f"));
    NastavPlochu3D(Plocha, Kontext().DecSep);
    // Seen from above at an angle, all three axes read.
    NastavKameru3D(Plocha);
    auto* rada = new QSurface3DSeries;
    rada->setDrawMode(QSurface3DSeries::DrawSurfaceAndWireframe);
    rada->setWireframeColor(BarvaSite);
    rada->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
    Plocha->addSeries(rada);
    // The surface is a window, so it goes in through a container; stretch 1 gives it the spare
    // height.
    Telo()->addWidget(QWidget::createWindowContainer(Plocha, this), 1);
}

void TFGrafInterval::FillSurface() {
    // The rows are computed now and captured by value, so a delayed drawing still shows the field
    // as it was at this ReDraw.
    Rytmus.Zobraz([this, radky = PlochaIntervalu(Pole)] { NaplnPlochu(Plocha, radky); });
}

QImage TFGrafInterval::Obrazek() const {
    return Plocha ? Plocha->renderToImage() : QImage();
}

void TFGrafInterval::ReDraw() {
    // The separator may have changed since the last drawing.
    NastavOddelovacPlochy(Plocha, Kontext().DecSep);
    FillSurface();
    // The footer is rebuilt at once, not paced like the surface.
    Radky = PatickaIntervalu(Kontext(), MaxCasTuhnuti(Pole), Slab.dw, Slab.dh);
    Paticka->setText(Radky.join(QLatin1Char('\n')));
}
