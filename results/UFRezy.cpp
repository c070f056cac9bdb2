/*
 * Builds and refreshes the page of strand cross-sections. The constructor copies six cut positions
 * from the settings and draws once, synchronously. ReDraw either redraws from a fresh snapshot of
 * the field when the settings ask for it, or redraws the field already shown when the decimal
 * separator changed. KresliPole draws either on the calling thread or through the TPozadi worker,
 * whose returned callback installs the picture. Zobrazene and Oddelovac record what the current
 * picture was drawn from.
 */
#include "results/UFRezy.h"

#include "model/UoFileT.h"
#include "model/UoSetting.h"
#include "model/UoSlab.h"

#include "results/UtPohledObrazu.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr QSize VelikostNavrhu(800, 600);

} // namespace

bool PoleKZobrazeni(const TTemperatureFile& field) {
    // The order matters: GetT(1, 1, 1) is read only after Contains confirms the node exists, so a
    // field that is empty or has one slice is rejected without being read.
    return field.nz > 1 && field.PoleTeplot.Contains(1, 1, 1) && field.GetT(1, 1, 1) > 1000.0;
}

TFRezy::TFRezy(const TGrafKontext& kontext, const TTemperatureFile& field, const TSlab& slab,
               const TSetting& setting, QWidget* parent)
    : TFGraf(Druh, kontext, parent), Pole(field), Slab(slab), Nastaveni(setting),
      Image1(new TPohledObrazu(this)) {
    resize(VelikostNavrhu);
    for (int n = 1; n <= 6; ++n)
        Polohy[static_cast<std::size_t>(n - 1)] = setting.GetZvypRez(n);
    Telo()->addWidget(Image1, 1);
    // The button asks for the picture only when pressed, so it saves whatever Obraz holds at that
    // moment.
    Ulozit = AddSavePictureButton([this] { return Obraz; });
    // False here means the first picture exists when the constructor returns.
    Kresli(false);
}

void TFRezy::ReDraw() {
    if (Nastaveni.RezyYes)
        Kresli(true);
    else if (Zobrazene && Kontext().DecSep != Oddelovac)
        KresliPole(Zobrazene, true);
}

void TFRezy::Kresli(bool naPozadi) {
    if (!PoleKZobrazeni(Pole))
        return; // no field yet: the previous picture stays
    // A snapshot is taken so the drawing never reads the live field. Shared ownership keeps it
    // alive for both the worker and Zobrazene.
    KresliPole(std::make_shared<const TTemperatureFile>(Pole.Snapshot()), naPozadi);
}

void TFRezy::KresliPole(std::shared_ptr<const TTemperatureFile> pole, bool naPozadi) {
    TRezyVstup in;
    in.nw = pole->nw;
    in.nh = pole->nh;
    in.nz = pole->nz;
    in.dz = Slab.dz;
    in.Rezy = Polohy;
    in.Tmin = pole->Tmin;
    in.Tmax = pole->Tmax;
    in.TS = Kontext().TSolidus;
    in.TL = Kontext().Tlikvidus;
    in.DecSep = Kontext().DecSep;
    // These are recorded before drawing starts, so ReDraw compares against the separator of the
    // latest requested drawing, even one still under way.
    Zobrazene = pole;
    Oddelovac = in.DecSep;
    // Drawn on its fixed canvas and shown scaled to the view, so nothing is cut off; the
    // picture grows with the grid, so it is drawn on the worker from a copy of the field.
    if (!naPozadi) {
        Kresleni.Zrus();
        Obraz = DrawRezy(*pole, in, VelikostRezu);
        Image1->SetImage(Obraz);
        return;
    }
    // The drawing uses only the captured copies. The members of the view are touched only in the
    // returned callback.
    Kresleni.Spust([this, pole, in]() -> TPozadi::TPouziti {
        QImage obraz = DrawRezy(*pole, in, VelikostRezu);
        return [this, obraz] {
            Obraz = obraz;
            Image1->SetImage(Obraz);
        };
    });
}

void TFRezy::DokonciKresleni() {
    Kresleni.Dokonci();
    // Meta-call events already posted to this view are then dispatched at once, before this
    // returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
