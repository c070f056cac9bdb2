// The measured-data viewer "Práce s CSV databázovými soubory": a measured-data file (or
// the program's own channel record) read by TFileCSV, up to six of its columns drawn in
// three bands against time or cast length with three linked cursors, and the per-column
// statistics of the file written to a workbook. The six slots live in the settings.
#pragma once

#include "model/UoFileCSV.h"
#include "platform/Workbook.h"
#include "results/UtFormular.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QCPItemText;
class QCPItemTracer;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TChannels;
class TDataGlobal;
class TMain;
class TGraphEx;
class TGrafPasma;
class TSetting;
class TTechnology;
enum class TPasmo;

// The standard colour list of the slots' colour boxes (name, RGB).
struct TBarvaSlotu {
    const char* Nazev;
    unsigned Rgb;
};
extern const std::array<TBarvaSlotu, 16> BarvySlotu;

// The statistics workbook: A1 "ZVSTAT01", the headings in row 2, then column c = 3..499
// in row c + 3 with the name of channel c (the first channel's for a number beyond the
// list). Without statistics, or with an empty channel list, only the headings.
TWorkbook StatistikaSesit(const TFileCSV& csv, bool maStatistiku, const TChannels& channels);

// Horizontal quantity of record r: in length mode the cast-length column; else the time,
// as a date-time key of a plant file or the model time in seconds of a channel record.
double XZaznamu(const TFileCSV& csv, int r, bool delka);
// The first record whose horizontal quantity exceeds x, or -1 when none does.
int ZaznamZa(const TFileCSV& csv, bool delka, double x);

class TFCSVwork : public QDialog {
    Q_OBJECT
public:
    struct TSlotCSV {
        QComboBox* Kanal = nullptr;
        QComboBox* Barva = nullptr;
        QCheckBox* Auto = nullptr;
        TCisloPole* Minimum = nullptr;
        TCisloPole* Maximum = nullptr;
        QCheckBox* Aktivni = nullptr;
    };

    // The collaborators belong to the caller and outlive the form. Loads FileNameCSV.
    TFCSVwork(TSetting& setting, const TChannels& channels, const TTechnology& technology,
              QWidget* parent = nullptr);
    ~TFCSVwork() override;

    // File name edit and its "..." button: another file is loaded (FileNameCSV follows).
    void NactiSoubor(const QString& name);
    // Rebuilds the chart from the slots, the mode and the paging.
    void Prekresli();
    // Paging: pages of "Počet hodnot" records; 1-based.
    int PocetStran() const;
    int Strana() const { return Strana_; }
    void NaStranu(int strana);
    // Cursor read-out at a horizontal position (any cursor moved).
    void KurzorPosunut(double x);
    // "&Statistika Excel": asks for the file, then writes the statistics.
    void StatistikaExcel();
    bool ExportStatistiky(const std::filesystem::path& file);
    // "&OK": stores the six slots and closes.
    void OkClick();

    // Asks for the export file (folder, suggested name); empty when cancelled.
    std::function<QString(const QString& folder, const QString& name)> AskSaveFileName;
    // Asks for a measured-data file (folder); empty when cancelled.
    std::function<QString(const QString& folder)> AskOpenFileName;

    const TFileCSV& FileCSV() const { return *FileCSV_; }
    bool MaStatistiku() const { return MaStatistiku_; }
    QTabWidget* Stranky() const { return Stranky_; }
    QLineEdit* EditSouboru() const { return EditSouboru_; }
    QRadioButton* RadioCas() const { return RadioCas_; }
    QRadioButton* RadioDelka() const { return RadioDelka_; }
    QCheckBox* Strankovani() const { return Strankovani_; }
    TCelePole* PocetHodnot() const { return PocetHodnot_; }
    const TSlotCSV& Slot(int k) const { return Sloty[static_cast<std::size_t>(k - 1)]; }
    QPushButton* ButtonStatistika() const { return ButtonStatistika_; }
    QPushButton* ButtonOK() const { return ButtonOK_; }
    TGraphEx* Graf() const { return Graf_; }
    TGrafPasma* Pasma() const { return Pasma_; }
    // Box 1: the cursor position; boxes 2 to 7: the values of slots 1 to 6.
    QLineEdit* Box(int i) const { return Boxy[static_cast<std::size_t>(i - 1)]; }
    QCPItemTracer* NejblizsiBod() const { return Bod_; }
    QCPItemText* TextStrany() const { return TextStrany_; }

private:
    TSetting& Nastaveni;
    const TChannels& Kanaly;
    const TTechnology& Technologie;
    std::unique_ptr<TFileCSV> FileCSV_;
    bool MaStatistiku_ = false;
    int Strana_ = 1;

    QTabWidget* Stranky_ = nullptr;
    QLineEdit* EditSouboru_ = nullptr;
    QRadioButton* RadioCas_ = nullptr;
    QRadioButton* RadioDelka_ = nullptr;
    QCheckBox* Strankovani_ = nullptr;
    TCelePole* PocetHodnot_ = nullptr;
    std::array<TSlotCSV, 6> Sloty{};
    QPushButton* ButtonStatistika_ = nullptr;
    QPushButton* ButtonOK_ = nullptr;
    TGraphEx* Graf_ = nullptr;
    TGrafPasma* Pasma_ = nullptr;
    std::array<QLineEdit*, 7> Boxy{};
    QCPItemTracer* Bod_ = nullptr;
    QCPItemText* TextStrany_ = nullptr;

    QWidget* BuildNastaveni();
    QWidget* BuildSlot(int k);
    QWidget* BuildGrafy();
    void BuildNavigator();
    void Nacti(const std::string& name);
    bool Delkou() const;
    bool CasemDne() const;
    void PrekresliSlot(int k);
    void NastavOsuX();
    void UkazBoxy();
    QColor BarvaSlotu(int k) const;
    int KanalSlotu(int k) const;
    QString Cislo(double x) const;
    QString TextPolohy(double x) const;
};

// Binds the viewer to the action "Práce s CSV"; it opens on the file that "&Načti CSV"
// chose (FileNameCSV).
void InstallCSVwork(TMain& main, TDataGlobal& global);
