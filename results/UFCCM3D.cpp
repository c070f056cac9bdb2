/*
 * Shows one plane of the temperature field as a 3-D surface on top of TRovinaPohled. The
 * constructor builds the title, the surface with its fixed temperature range and depth, and the
 * footer, then selects the XZ plane and draws it. ReDraw computes the surface rows on a worker
 * through Kresleni and shows them through the surface's Tempo. KresliRovinu cancels that work and
 * draws at once. The footer lines are kept in Radky, so Footer returns what is shown.
 */
#include "results/UFCCM3D.h"

#include "results/UtFormular.h"
#include "results/UtVolby.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

TFCCM3D::TFCCM3D(const TTemperatureFile& pole, const TSlab& slab, const TGrafKontext& kontext,
                 QWidget* parent)
    : TRovinaPohled(Druh, pole, slab, kontext, parent) {
    CentreOnScreen(this);
    Titulek = TucnyTitulek(TitulekRoviny(TRovina::XZ), this);
    Telo()->addWidget(Titulek);
    // The surface must exist before PopisRoviny, which sets its axis titles.
    Plocha3D = new TPlocha3D(Kontext().DecSep, this);
    PopisRoviny(TRovina::XZ);
    Plocha3D->SetRozsahY(TeplotaMin, TeplotaMax);
    Plocha3D->SetHloubka(Hloubka);
    Telo()->addWidget(Plocha3D, 1);
    Paticka = new QLabel(this);
    Paticka->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Telo()->addWidget(Paticka);
    // The plane is set before ReDraw, which reads it back through Rovina().
    NastavRovinu(TRovina::XZ);
    ReDraw();
}

QString TFCCM3D::Title() const {
    return Titulek->text();
}

void TFCCM3D::SetRadky(const QStringList& radky) {
    Radky = radky;
    Paticka->setText(Radky.join(QLatin1Char('\n')));
}

void TFCCM3D::Kresli(TRovina rovina, const TMrizka& mrizka) {
    Plocha3D->Naplnit(RadkyPlochy(mrizka));
    Plocha3D->SetZoom(ZoomRoviny(rovina));
}

void TFCCM3D::PopisRoviny(TRovina rovina) {
    Titulek->setText(TitulekRoviny(rovina));
    const TOsyRoviny osy = OsyRoviny(rovina);
    Plocha3D->SetOsy(osy.X, QStringLiteral("Teplota [°C]"), osy.Z);
}

void TFCCM3D::KresliRovinu(TRovina rovina, const TMrizka& mrizka) {
    // Cancels pending worker rows so an older computation cannot replace this immediate drawing.
    Kresleni.Zrus();
    if (rovina != TRovina::Zadna)
        PopisRoviny(rovina);
    Kresli(rovina, mrizka);
}

void TFCCM3D::PatickaRezu(const QString& popis) {
    SetRadky({TextSekce(Rez()) + QStringLiteral("   ") + popis, RadekTavba(Kontext())});
    NastavEdit(Rez().c);
}

void TFCCM3D::ReDraw() {
    const TRovina rovina = Rovina();
    // The separator may have changed since the last drawing.
    Plocha3D->SetDecSep(Kontext().DecSep);
    // With no plane chosen, the titles and axes are still those of XZ.
    PopisRoviny(rovina == TRovina::Zadna ? TRovina::XZ : rovina);
    if (rovina == TRovina::Zadna) {
        Kresleni.Zrus();
        Kresli(rovina, {});
    } else {
        OverRez(rovina);
        Kresleni.Spust(
            [this, rovina, body = BodyRoviny(Pole, rovina, Rez().s)]() -> TPozadi::TPouziti {
                // The rows go into a shared_ptr to const, so the nested lambdas passed on to Tempo
                // share them without copying.
                auto radky = std::make_shared<const std::vector<std::vector<QVector3D>>>(
                    RadkyPlochy(MrizkaBodu(body)));
                return [this, rovina, radky] {
                    Plocha3D->Tempo().Zobraz([this, rovina, radky] {
                        Plocha3D->Naplnit(*radky);
                        Plocha3D->SetZoom(ZoomRoviny(rovina));
                    });
                };
            });
    }
    const TGrafKontext& k = Kontext();
    SetRadky({TextSekce(Rez()) + QStringLiteral(";   ") + RadekPrutoky(k),
              RadekRychlost(k, k.Odlitadelka), RadekTavba(k)});
}

void TFCCM3D::DokonciKresleni() {
    Kresleni.Dokonci();
    // Finishes the worker, delivers the queued calls posted to this view, then lets Tempo show
    // whatever it was holding back.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    Plocha3D->Tempo().ZobrazCekajici();
}
