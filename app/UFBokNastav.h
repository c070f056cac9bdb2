// The settings inspector on the left page "Nastavení": ten categories of items bound to
// the settings and to the slab, machine, technology, mould, secondary cooling and steel,
// each edited in place through a setter that checks the value and recomputes what
// depends on it (the mesh after a slab size). Values the calculation reads are refused
// while it runs.
#pragma once

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

class QModelIndex;
class QTreeView;
class TSetting;
class TDataGlobal;
class TMain;
class TPropertyModel;

class TFBokNastav : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 203;

    explicit TFBokNastav(TDataGlobal& global, QWidget* parent = nullptr);

    // Fills the inspector with its categories and items (once, after embedding).
    void Fill();

    // True while a calculation runs (edits of the values it reads are refused then).
    std::function<bool()> CalculationRunning;

    TPropertyModel* Model() const { return model_; }
    QTreeView* Inspector() const { return inspector_; }

signals:
    // An edit was taken: the schema page shows the new state.
    void Edited();

private:
    void fillParametry();
    void fillAdresare();
    void fillSoubory();
    void fillBrama();
    void fillStroj();
    void fillTechnologie();
    void fillPrimarni();
    void fillSekundarni();
    void fillMaterial();
    void fillVypocet();
    // Text settings of a category, by caption and member.
    void addTexts(const QModelIndex& category,
                  std::initializer_list<std::pair<const char*, std::string TSetting::*>> items);

    TDataGlobal& g_;
    TPropertyModel* model_ = nullptr;
    QTreeView* inspector_ = nullptr;
};

// Puts the inspector on the main window's page "Nastavení" and fills it; afterEdit runs
// after every edit that was taken.
TFBokNastav* InstallBokNastav(TMain& main, TDataGlobal& global, std::function<void()> afterEdit);

// The settings dialog on "&Nastavení", the schema page and the inspector, whose edits
// refresh the schema page.
void InstallSettingsForms(TMain& main, TDataGlobal& global);
