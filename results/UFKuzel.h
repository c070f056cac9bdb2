// The strand in the shape of the machine with its solidification cone, segments,
// metallurgical-length marks and key values, redrawn from the model at every drawing,
// with a button that saves the picture as JPEG.
#pragma once

#include "results/UFGraf.h"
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

    void ReDraw() override;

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
};
