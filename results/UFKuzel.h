// The strand in the shape of the machine with its solidification cone, segments,
// metallurgical-length marks and key values, redrawn from the model at every drawing,
// with a button that saves the picture as JPEG.
#pragma once

#include "results/UFGraf.h"
#include "results/UtPozadi.h"
#include "results/UtRastr.h"

class TPohledObrazu;
class TSetting;
class TSlab;
class TStroj;
class TTemperatureFile;

class TFKuzel : public TFGraf {
    Q_OBJECT
public:
    static constexpr int Druh = 7;
    static constexpr int SirkaObrazu = 800;
    static constexpr int VyskaObrazu = 600;

    // The collaborators belong to the caller and outlive the view. Draws once.
    TFKuzel(const TGrafKontext& kontext, const TTemperatureFile& field, const TSlab& slab,
            const TStroj& stroj, const TSetting& setting, QWidget* parent = nullptr);

    // The picture is drawn on a worker from a copy of the field and shown when done; a
    // picture overtaken by a newer ReDraw is never shown.
    void ReDraw() override;
    // Waits for the picture under way and shows it (tests, saving).
    void DokonciKresleni();

    // What the picture is drawn from, read from the model now.
    TKuzelVstup Vstup() const;
    const QImage& Picture() const { return Obraz; }
    QPushButton* SaveButton() const { return Ulozit; }

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    const TStroj& Stroj;
    const TSetting& Nastaveni;
    QImage Obraz;
    TPohledObrazu* Image1;
    QPushButton* Ulozit;
    TPozadi Kresleni{this}; // last member: freed first, while the view still exists

    // On the worker, or at once (the drawing at creation).
    void Kresli(bool naPozadi);
};
