// What the number fields make of a typed text: one number in the user's form (the separator
// of the settings or ".", an exponent allowed, no group mark, finite) is taken; anything else
// stays in the field as typed, in red, and the dialog's OK refuses it with the reason and the
// field focused. A whole-number field takes digits alone. Return confirms the field and
// presses no button of the dialog.
#include "results/UtFormular.h"

#include "support/Psani.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr double Puvodni = 7.0; // what the field holds before the typing
const std::optional<double> Odmitnuto;

struct TNapsano {
    const char* Text;
    std::optional<double> Carka;  // decimal field, "," the separator of the settings
    std::optional<double> Tecka;  // decimal field, "." the separator of the settings
    std::optional<double> Cele;   // whole-number field of 0 .. 1e6
    std::optional<double> CeleZ;  // whole-number field of -100 .. 100
};

const TNapsano kNapsano[] = {
    {"1,2,3", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {"2,5", 2.5, Odmitnuto, Odmitnuto, Odmitnuto},
    {"2.5", 2.5, 2.5, Odmitnuto, Odmitnuto},
    {"1e999", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {"1e3", 1000.0, 1000.0, Odmitnuto, Odmitnuto},
    {"2,5e2", 250.0, Odmitnuto, Odmitnuto, Odmitnuto},
    {"", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {" 1", 1.0, 1.0, 1.0, 1.0},
    {"1 000", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {"1.000,5", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {"-0", 0.0, 0.0, Odmitnuto, 0.0},
    {"-12", -12.0, -12.0, Odmitnuto, -12.0},
    {"+3", 3.0, 3.0, 3.0, 3.0},
    {"25", 25.0, 25.0, 25.0, 25.0},
    {"nan", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {"inf", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {"0x10", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {",5", 0.5, Odmitnuto, Odmitnuto, Odmitnuto},
    {"-", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
    {"1e16", Odmitnuto, Odmitnuto, Odmitnuto, Odmitnuto},
};

// A dialog with its refusal line, the field, and a second field to leave the first for.
struct TDialog {
    QDialog Okno;
    QAbstractSpinBox* Pole;
    QLineEdit* Jiny = new QLineEdit;
    QPushButton* Tlacitko = new QPushButton(QStringLiteral("&Start"));
    int Stisknuto = 0;

    explicit TDialog(QAbstractSpinBox* pole) : Pole(pole) {
        auto* l = new QVBoxLayout(&Okno);
        l->addWidget(CaptionAbove(QStringLiteral("Poloměr R [mm]"), pole));
        l->addWidget(Jiny);
        // The dialog's default button: Return in the field must not press it.
        l->addWidget(Tlacitko);
        Tlacitko->setDefault(true);
        QObject::connect(Tlacitko, &QPushButton::clicked, [this] { ++Stisknuto; });
        AddRefusalLine(l);
        Okno.show();
        Okno.activateWindow();
    }
    QString Duvod() const {
        return Okno.findChild<QLabel*>(QStringLiteral("duvodOdmitnuti"))->text();
    }
};

double Hodnota(QAbstractSpinBox* pole) {
    if (auto* d = dynamic_cast<QDoubleSpinBox*>(pole))
        return d->value();
    return static_cast<QSpinBox*>(pole)->value();
}

// Types the text over the old one, confirms it with Return and leaves the field.
void Zadej(TDialog& d, const QString& text) {
    Napis(d.Pole, text);
    if (text.isEmpty()) {
        // Typing nothing over a selection leaves it: the old text is deleted instead.
        d.Pole->setFocus();
        d.Pole->selectAll();
        QTest::keyClick(d.Pole, Qt::Key_Backspace);
        QTest::keyClick(d.Pole, Qt::Key_Return);
    }
    d.Jiny->setFocus();
}

void Over(const char* druh, QAbstractSpinBox* pole, const char* text,
          const std::optional<double>& ocekavano) {
    SCOPED_TRACE(std::string(druh) + ": \"" + text + "\"");
    TDialog d(pole);
    const QString napsano = QString::fromLatin1(text);
    Zadej(d, napsano);
    EXPECT_EQ(d.Stisknuto, 0) << "Return pressed the dialog's button";
    const bool prijato = FieldsInRange(&d.Okno, 999, "");
    if (ocekavano) {
        EXPECT_TRUE(prijato) << d.Duvod().toStdString();
        EXPECT_EQ(Hodnota(pole), *ocekavano);
        if (*ocekavano == 0.0) {
            EXPECT_FALSE(std::signbit(Hodnota(pole))) << "-0 is held as 0";
        }
        return;
    }
    // Refused: the text stays as typed, OK says why and where.
    EXPECT_FALSE(prijato);
    EXPECT_EQ(pole->text(), napsano);
    EXPECT_TRUE(d.Duvod().startsWith(QStringLiteral("Poloměr R [mm]: hodnota ")))
        << d.Duvod().toStdString();
    EXPECT_TRUE(d.Duvod().contains(napsano.trimmed())) << d.Duvod().toStdString();
    EXPECT_EQ(d.Okno.focusWidget(), pole->focusProxy() ? pole->focusProxy() : pole);
    EXPECT_NE(pole->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST(TypedNumbers, AreTakenAsMeantOrKeptAndRefusedNeverTurnedIntoAnother) {
    for (const TNapsano& n : kNapsano) {
        for (auto [druh, sep, ocekavano] : {std::tuple{"decimal ','", ',', n.Carka},
                                            std::tuple{"decimal '.'", '.', n.Tecka}}) {
            auto* pole = NewFloatSpin(-1e6, 1e6, 1, 1, sep);
            pole->setValue(Puvodni);
            Over(druh, pole, n.Text, ocekavano);
        }
        auto* cele = NewIntSpin(0, 1000000);
        cele->setValue(static_cast<int>(Puvodni));
        Over("whole 0..1e6", cele, n.Text, n.Cele);
        auto* celeZ = NewIntSpin(-100, 100);
        celeZ->setValue(static_cast<int>(Puvodni));
        Over("whole -100..100", celeZ, n.Text, n.CeleZ);
    }
}

// Whether the field draws its text in red, as the user sees it.
bool KresliCervene(QAbstractSpinBox* pole) {
    const QImage obraz = pole->grab().toImage();
    for (int y = 0; y < obraz.height(); ++y)
        for (int x = 0; x < obraz.width(); ++x) {
            const QColor c = obraz.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// A field is red only while its text is refused: a text the program puts back (the value
// held shown again, as a panel does when a run ends) is drawn as any valid value.
TEST(TypedNumbers, AFieldIsRedOnlyWhileItsTextIsRefused) {
    struct TPripad {
        const char* Druh;
        const char* Napsano;
        double Vraceno; // the value the program shows then
    };
    const TPripad pripady[] = {
        {"decimal", "abc", Puvodni},   {"decimal", "2000", Puvodni},
        {"decimal", "abc", 8.0},       {"whole", "abc", Puvodni},
        {"whole", "99999999", Puvodni}, {"whole", "abc", 8.0},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(std::string(p.Druh) + ": \"" + p.Napsano + "\", then " +
                     std::to_string(p.Vraceno));
        const bool desetinne = std::string(p.Druh) == "decimal";
        QAbstractSpinBox* pole = nullptr;
        if (desetinne) {
            auto* d = NewFloatSpin(0, 1000, 1, 1, ',');
            d->setValue(Puvodni);
            pole = d;
        } else {
            auto* c = NewIntSpin(0, 1000);
            c->setValue(static_cast<int>(Puvodni));
            pole = c;
        }
        TDialog d(pole);
        Zadej(d, QString::fromLatin1(p.Napsano));
        // The text's colour (a number confirmed with Return is drawn selected).
        EXPECT_EQ(pole->palette().color(QPalette::Text), QColor(Qt::red)) << "refused, not red";
        if (desetinne)
            static_cast<QDoubleSpinBox*>(pole)->setValue(p.Vraceno);
        else
            static_cast<QSpinBox*>(pole)->setValue(static_cast<int>(p.Vraceno));
        ASSERT_EQ(Hodnota(pole), p.Vraceno);
        // As drawn: a text the program put back is marked when it is drawn.
        EXPECT_FALSE(KresliCervene(pole)) << pole->text().toStdString();
        EXPECT_NE(pole->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_FALSE(pole->toolTip().startsWith(QStringLiteral("hodnota"), Qt::CaseInsensitive));
    }
}

// A whole number beyond the range is kept and refused as out of range, with the range.
TEST(TypedNumbers, AWholeNumberBeyondTheRangeIsRefusedWithTheRange) {
    for (const char* text : {"4000", "99999999999"}) {
        SCOPED_TRACE(text);
        auto* pole = NewIntSpin(1, 3600);
        pole->setValue(5);
        TDialog d(pole);
        Zadej(d, QString::fromLatin1(text));
        EXPECT_FALSE(FieldsInRange(&d.Okno, 999, ""));
        EXPECT_TRUE(d.Duvod().contains(QString::fromLatin1(text) +
                                       QStringLiteral(" je mimo rozsah 1 až 3600")))
            << d.Duvod().toStdString();
    }
}

// A limit is given with the decimals it takes to refuse the value that was typed.
TEST(TypedNumbers, ARefusalStatesItsLimitExactly) {
    struct {
        double Mez, Napsano;
        const char* Text;
    } pripady[] = {
        {1489.5312, 1489.52, "1489,53"},  {1489.5, 1489.5, "1489,5"},
        {1489.5, 1400.0, "1489,5"},       {1489.52, 1489.52, "1489,52"},
        {1489.5000001, 1489.5, "1489,5000001"}, {20.0, 25.0, "20,0"},
        {0.2, 0.19, "0,2"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.Text);
        EXPECT_EQ(LimitText(p.Mez, p.Napsano, 1, ',').toStdString(), p.Text);
    }
}

// A value filled in is what the field gives back, every digit, whatever its magnitude, in
// every kind of decimal field, until the user types over it.
TEST(TypedNumbers, AValueFilledInKeepsEveryDigit) {
    const double velikosti[] = {1e-300, 1e-50, 1e-12, 0.1, 0.0, -1e-50, 123456.789012345,
                                1e15, -1e15};
    for (int desetin : {0, 1, 3, 8})
        for (double v : velikosti) {
            SCOPED_TRACE(std::to_string(desetin) + " decimals, " + std::to_string(v));
            auto* pole = NewFloatSpin(0.0, 100.0, 0.1, desetin, ',');
            pole->setValue(v);
            TDialog d(pole);
            d.Jiny->setFocus();
            EXPECT_EQ(pole->value(), v);
            EXPECT_TRUE(FieldsInRange(&d.Okno, 999, "")) << "a value nobody changed is kept";
            auto* zaokrouhlene = NewFloatSpin(0.0, 100.0, 0.1, desetin, ',');
            zaokrouhlene->NejviceMist(desetin);
            zaokrouhlene->setValue(v);
            EXPECT_EQ(zaokrouhlene->value(), v) << "shown rounded, kept whole";
            delete zaokrouhlene;
        }
}

// The separator of the settings changed: an open field shows its value with the new one
// and reads what is typed by the new rule.
TEST(TypedNumbers, AFieldFollowsAChangeOfTheSeparator) {
    QWidget okno;
    auto* l = new QVBoxLayout(&okno);
    auto* pole = NewFloatSpin(0, 10, 0.1, 3, ',');
    l->addWidget(pole);
    pole->setValue(0.25);
    EXPECT_EQ(pole->text(), QStringLiteral("0,250"));
    ApplyDecSep(&okno, '.');
    EXPECT_EQ(pole->text(), QStringLiteral("0.250"));
    EXPECT_EQ(pole->value(), 0.25);
}

} // namespace
