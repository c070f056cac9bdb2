/*
 * Draws the strand and solidification-cone picture into a fixed 800 x 600 image and shows it
 * scaled in the view. Vstup gathers the numbers the drawing needs from the field, the slab, the
 * machine, the settings and the chart context. The constructor draws at once. ReDraw runs the same
 * drawing on the background helper from a snapshot and hands back a closure that stores and shows
 * the image. The save button always saves the image currently held in Obraz.
 */
#include "results/UFKuzel.h"

#include "model/UoFileT.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "results/UFRezy.h"
#include "results/UtPohledObrazu.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

TFKuzel::TFKuzel(const TGrafKontext& kontext, const TTemperatureFile& field, const TSlab& slab,
                 const TStroj& stroj, const TSetting& setting, QWidget* parent)
    : TFGraf(Druh, kontext, parent), Pole(field), Slab(slab), Stroj(stroj), Nastaveni(setting),
      Image1(new TPohledObrazu(this)) {
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    // Drawn on its fixed canvas and shown scaled to the view, so nothing is cut off.
    Telo()->addWidget(Image1, 1);
    Ulozit = AddSavePictureButton([this] { return Obraz; });
    Kresli(false);
}

TKuzelVstup TFKuzel::Vstup() const {
    TKuzelVstup in;
    in.nw = Pole.nw;
    in.nh = Pole.nh;
    in.nz = Pole.nz;
    in.dz = Slab.dz;
    in.TL = Kontext().Tlikvidus;
    in.TS = Kontext().TSolidus;
    // The mould length counts from the level, not from the top of the mould.
    in.DelkaKrystalizatoru = Stroj.CrystHeight - Kontext().Level;
    // Segments are numbered 1 .. 19 in the machine and stored at 0 .. 18.
    for (int n = 0; n < 19; ++n) {
        in.KonceSegmentu[static_cast<std::size_t>(n)] = Stroj.GetKotaEnd(n + 1);
        in.NazvySegmentu[static_cast<std::size_t>(n)] = Stroj.GetNazevSegmentu(n + 1);
    }
    in.PosledniRez = Pole.nz - 1;
    in.MaxMetDelka = Nastaveni.MaxMetDelka;
    for (int n = 1; n <= 6; ++n)
        in.Rezy[static_cast<std::size_t>(n - 1)] = Nastaveni.GetZvypRez(n);
    in.iw = 0; // the centre plane
    // The nearest row to the middle of the thickness, e.g. 250 / 2 / 10 = 12.5 gives 12 under the
    // default round-to-even mode. It is 0 without a thickness step.
    in.ih = Slab.dh > 0 ? static_cast<int>(std::nearbyint(Slab.Height / 2 / Slab.dh)) : 0;
    in.CrystHeight = Stroj.CrystHeight;
    in.Radius = Stroj.Radius;
    in.StraightPart = Stroj.StraightPart;
    in.Burning = Stroj.Burning;
    return in;
}

void TFKuzel::ReDraw() {
    Kresli(true);
}

void TFKuzel::Kresli(bool naPozadi) {
    // Before any field exists the picture stays as it was (blank at first).
    if (!PoleKZobrazeni(Pole)) {
        // The blank white image is made only once, so a later call without a field keeps whatever
        // picture was drawn.
        if (Obraz.isNull()) {
            Obraz = QImage(SirkaObrazu, VyskaObrazu, QImage::Format_RGB888);
            Obraz.fill(Qt::white);
            Image1->SetImage(Obraz);
        }
        return;
    }
    if (!naPozadi) {
        // The background drawing is cancelled before this synchronous draw.
        Kresleni.Zrus();
        Obraz = DrawKuzel(Pole, Kontext(), Vstup(), QSize(SirkaObrazu, VyskaObrazu));
        Image1->SetImage(Obraz);
        return;
    }
    // The picture grows with the grid: drawn on the worker from a copy of the field.
    auto pole = std::make_shared<const TTemperatureFile>(Pole.Snapshot());
    // Context and input are captured by value on this thread, so the worker sees them as they were
    // at this ReDraw.
    Kresleni.Spust([this, pole, kontext = Kontext(), in = Vstup()]() -> TPozadi::TPouziti {
        QImage obraz = DrawKuzel(*pole, kontext, in, QSize(SirkaObrazu, VyskaObrazu));
        // The returned closure runs back on the view's side and is the only place the worker's
        // image reaches Obraz.
        return [this, obraz] {
            Obraz = obraz;
            Image1->SetImage(Obraz);
        };
    });
}

void TFKuzel::DokonciKresleni() {
    Kresleni.Dokonci();
    // Delivers the queued meta-call the helper posted, so the finished picture is stored and shown
    // before this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
