// Unpacking a heat's result set for the main window and the result-set chooser: on a
// worker of its own, with a progress dialog and Storno, one set at a time. The file to be
// shown first is read on the same worker, so the GUI thread only takes the set over. The
// loaded set's folder stays until the new set is whole and its file to be shown read; the
// set loaded last is removed when the program ends, or at the next start when it was killed.
#pragma once

#include "app/UResultSet.h"

#include <QObject>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;
class THeldFolders;

class TRozbalovani : public QObject {
    Q_OBJECT
public:
    // The unpacking itself (RozbalSadu); replaceable for tests.
    using TRozbal = std::function<bool(const std::filesystem::path& archive,
                                       const std::filesystem::path& adrTmp,
                                       const TRozbaleni& rizeni, TRozbalenaSada& sada)>;

    // The set taken over and its file read ahead.
    struct TVysledek {
        std::vector<std::string> Soubory; // in the temporary folder, in number order
        int Index = -1;                   // the file read: the last or the first
        TPrectenyVysledek Precteny;
    };

    // drzene: where the temporary folder is held before anything is unpacked into it.
    explicit TRozbalovani(QObject* parent = nullptr, THeldFolders* drzene = nullptr);
    ~TRozbalovani() override;

    // Unpacks the archive into adrTmp with a progress dialog over parent and reads the
    // set's last file (posledni) or its first. True once the set has replaced the loaded
    // one; false, with the loaded set as it was, when nothing was unpacked (a refusal, a
    // damaged archive, Storno), the file to be shown cannot be read, or another unpacking
    // runs.
    bool Rozbal(QWidget* parent, const std::string& archive, const std::string& adrTmp,
                bool posledni, TVysledek& vysledek);
    bool Bezi() const { return bezi_; }
    // Storno's path, for a signal or a window closed during an unpacking.
    void Zrus() { zrusit_ = true; }
    // The loaded set's files.
    const std::vector<std::string>& Sada() const { return sada_.Soubory(); }

    TRozbal Rozbalit;

signals:
    // An unpacking starts (true) or has ended (false).
    void BeziZmena(bool bezi);
    // Progress of the unpacking, 0 to 100.
    void Prubeh(int procent);

private:
    bool rozbalNaPozadi(QWidget* parent, const std::string& archive, const std::string& adrTmp,
                        bool posledni, TRozbalenaSada& sada, TVysledek& vysledek);

    bool bezi_ = false;
    std::atomic<bool> zrusit_{false};
    THeldFolders* drzene_;
    TRozbaleneSoubory sada_;
};
