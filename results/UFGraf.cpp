/*
 * Holds the table of view kinds and the base widget TFGraf. DruhPanelu maps a 1-based kind to its
 * table row and throws outside the range. TFGraf builds its layout from that row: a chart when
 * Chart is set, a body layout for the view, and a bottom row that has an OK button only when
 * CloseCode is nonzero. The open message is logged when OpenCode is nonzero. OK logs the close
 * message, hides the view and emits ZavriPanel. A save button stores a callback that produces the
 * image; saving asks for a name and writes a JPEG.
 */
#include "results/UFGraf.h"

#include "model/UoDef.h"
#include "results/UtSaveFile.h"
#include "results/UtSouborDialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <stdexcept>

namespace {

// Rows must stay in kind order: DruhPanelu reads kind k from Druhy[k - 1], so kind 3 is Druhy[2].
const std::array<TDruhPanelu, PocetDruhuPanelu> Druhy = {{
    {1, "TFKrivky", "Teplotní křivky", 0, "", 223, "Zavření panelu grafu křivek teplotní historie",
     true},
    {2, "TFPasma", "Teplotní pásma", 0, "", 133, "Zavřen panel zobrazení teplotních pásem", true},
    {3, "TFCCM3D", "Teplotní pole", 0, "", 466, "Zavření panelu zobrazení 3D teplotního pole",
     false},
    {4, "TFProfil", "Grafy teplotního profilu", 0, "", 445, "Ukončeno zobrazení povrchových teplot",
     true},
    {5, "TFGrafML", "Graf kužele tuhnutí", 0, "", 330, "Zavřen panel grafu izosolidu a izolikvidu",
     true},
    {6, "TFGrafInterval", "Interval tuhnutí", 0, "", 326, "Zavřen panel grafu intervalu tuhnutí",
     false},
    {7, "TFKuzel", "Kužel tuhnutí", 0, "", 226, "Zavřen panel kužele tuhnutí", false},
    {8, "TFRezy", "Řezy", 0, "", 0, "", false},
    {9, "TFGrafU", "Odvedené teplo", 321, "Otevřen panel odvedeného tepla", 321,
     "Zavřen panel odvedeného tepla", true},
    {10, "TFTabulka", "Tabulka merených hodnot", 870, "Otevřen panel zobrazení tabulky", 871,
     "Uzavřen panel zobrazení tabulky", false},
    {11, "TFGrafTavba", "Graf tavby", 0, "", 223, "Zavření panelu grafu", true},
    {12, "TFKrivky2", "Teplotní křivky", 0, "", 223,
     "Zavření panelu grafu křivek teplotní historie", true},
}};

} // namespace

const TDruhPanelu& DruhPanelu(int kind) {
    // Kind 0, or any kind above PocetDruhuPanelu, throws instead of indexing past the array.
    if (kind < 1 || kind > PocetDruhuPanelu)
        throw std::out_of_range("view kind " + std::to_string(kind) + " does not exist");
    return Druhy[static_cast<std::size_t>(kind - 1)];
}

TFGraf::TFGraf(int kind, const TGrafKontext& kontext, QWidget* parent)
    : QWidget(parent), Druh(DruhPanelu(kind)), Kon(&kontext) {
    setWindowTitle(QString::fromUtf8(Druh.Caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (Druh.Chart) {
        Graf = new TGraphEx(this);
        // The separator is read through the lambda at each use, so a later change to it reaches
        // the chart.
        Graf->SetDecSep([this] { return Kontext().DecSep; });
        layout->addWidget(Graf, 1);
    }
    TeloL = new QVBoxLayout;
    // The body gets the stretch only when there is no chart; otherwise the chart takes the spare
    // height.
    layout->addLayout(TeloL, Druh.Chart ? 0 : 1);
    if (Druh.CloseCode != 0) {
        // Nothing to cancel: the row has OK alone; the views put their own controls into it.
        const TOkStorno b = AddOkStorno(layout, this, {}, {}, [this] { OkClick(); }, {});
        Ok = b.Ok;
        Panel = b.Radek;
    } else {
        // This row starts with only a stretch. AddSavePictureButton inserts at index 0, so its
        // button lands at the left end.
        Panel = new QHBoxLayout;
        Panel->addStretch(1);
        layout->addLayout(Panel);
    }
    if (Druh.OpenCode != 0)
        LogHlaseni(Druh.OpenCode, Druh.OpenText);
}

void TFGraf::OkClick() {
    LogHlaseni(Druh.CloseCode, Druh.CloseText);
    hide();
    // The message is logged and the view hidden before the signal, so receivers see the panel
    // already closed.
    emit ZavriPanel(ZavriKod());
}

QStringList TFGraf::Paticka(const QString& casTuhnuti) const {
    return PatickaGrafu(Kind(), Kontext(), casTuhnuti);
}

void TFGraf::SetPaticka(const QStringList& lines) {
    // Views without a chart ignore footer lines.
    if (!Graf)
        return;
    Graf->ClearFooter();
    for (const QString& line : lines)
        Graf->AddFooter(line);
}

QPushButton* TFGraf::AddSavePictureButton(std::function<QImage()> picture) {
    // Only the callback is stored; the image is produced when the user saves.
    Obrazek = std::move(picture);
    auto* button = new QPushButton(QStringLiteral("Ulož obr."), this);
    Panel->insertWidget(0, button);
    connect(button, &QPushButton::clicked, this, [this] { SavePicture(); });
    return button;
}

QString TFGraf::AskPictureName() {
    // DotazNaJmeno, when set, replaces the file dialog entirely.
    if (DotazNaJmeno)
        return DotazNaJmeno();
    QFileDialog dialog(this);
    NastavIkonyPodleJmena(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("jpg (*.jpg)"));
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.selectFile(QStringLiteral("rezy"));
    // A cancelled dialog gives an empty name, so SavePicture returns false without writing
    // anything.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool TFGraf::SavePicture() {
    if (!Obrazek)
        return false;
    const QString name = AskPictureName();
    if (name.isEmpty())
        return false;
    return SaveJpeg(Obrazek(), name);
}
