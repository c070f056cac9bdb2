// The schema page "Schéma": a picture of the casting machine (ladle, tundish, mould, the
// arc and the straight part with the cutting zone, the slab cross-section and the water
// circuits) with the current values of the casting case written onto it, and the steel
// composition along the bottom. Refreshed when created, after an edit in the settings
// inspector and whenever the case in force changes (TMain::RefreshCase).
#pragma once

#include <QMap>
#include <QScrollArea>
#include <QString>

class QLineEdit;
class TDataGlobal;
class TMain;

// A label drawn at an angle (degrees, counter-clockwise); it sizes itself to the rotated
// text, so its position is the top left corner of what it covers.
class TRotatedLabel : public QWidget {
    Q_OBJECT
public:
    explicit TRotatedLabel(double angle, QWidget* parent = nullptr);
    QString Text() const { return text_; }
    void SetText(const QString& text);
    double Angle() const { return angle_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double angle_;
    QString text_;
};

class TFSchema : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int PageWidth = 792;
    static constexpr int PageHeight = 572;

    explicit TFSchema(TDataGlobal& global, QWidget* parent = nullptr);

    // Writes every label and field from the current model objects.
    void Refresh();

    // The picture with its labels and fields.
    QWidget* Page() const { return page_; }
    // The text of a label or field by its control name ("JvLabelTavba", "JvEditOk1",
    // "JvEditC", ...); empty for an unknown name.
    QString Text(const QString& name) const;
    // Every label and field placed on the picture, by control name.
    QMap<QString, QWidget*> Controls() const;

private:
    TRotatedLabel* addLabel(const QString& name, int x, int y, double angle = 0);
    QLineEdit* addField(const QString& name, int x, int y, int width);
    void buildControls();
    void refreshLabels();
    void refreshFields();

    TDataGlobal& g_;
    QWidget* page_ = nullptr;
    QMap<QString, TRotatedLabel*> labels_;
    QMap<QString, QLineEdit*> fields_;
};

// Puts the schema page on the main window's page "Schéma", refreshed after modal forms.
TFSchema* InstallSchema(TMain& main, TDataGlobal& global);
