// Page of six strand cross-sections at the cut positions of the settings, kept from the
// view's creation, with a button that saves the picture as JPEG.
#pragma once

#include "results/UFGraf.h"
#include "results/UtPozadi.h"
#include "results/UtRastr.h"

#include <memory>

class TPohledObrazu;
class TSetting;
class TSlab;
class TTemperatureFile;

// The cross-sections are drawn only for a field with more than one slice whose node
// (1, 1, 1) is above 1000 °C, that is a computed or loaded field.
bool PoleKZobrazeni(const TTemperatureFile& field);

class TFRezy : public TFGraf {
    Q_OBJECT
public:
    static constexpr int Druh = 8;

    // The collaborators belong to the caller and outlive the view. Reads the cut
    // positions and draws once, whatever RezyYes says.
    TFRezy(const TGrafKontext& kontext, const TTemperatureFile& field, const TSlab& slab,
           const TSetting& setting, QWidget* parent = nullptr);

    // Draws again only when the settings' RezyYes is set; a changed decimal separator
    // draws the picture shown again from the field it shows. The picture is drawn on a
    // worker from a copy of the field and shown when done; one overtaken by a newer
    // drawing is never shown.
    void ReDraw() override;
    // Waits for the picture under way and shows it (tests, saving).
    void DokonciKresleni();

    const QImage& Picture() const { return Obraz; }
    const std::array<double, 6>& Rezy() const { return Polohy; }
    QPushButton* SaveButton() const { return Ulozit; }

private:
    const TTemperatureFile& Pole;
    const TSlab& Slab;
    const TSetting& Nastaveni;
    std::array<double, 6> Polohy{};
    QImage Obraz;
    TPohledObrazu* Image1;
    QPushButton* Ulozit;
    std::shared_ptr<const TTemperatureFile> Zobrazene; // the field of the picture
    char Oddelovac = 0;                                 // the separator of the picture
    TPozadi Kresleni{this}; // last member: freed first, while the view still exists

    // On the worker, or at once (the drawing at creation).
    void Kresli(bool naPozadi);
    void KresliPole(std::shared_ptr<const TTemperatureFile> pole, bool naPozadi);
};
