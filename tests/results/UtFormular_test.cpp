#include "results/UtFormular.h"

#include "support/CzechDesktopLocale.h"
#include "support/Psani.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct TCentrovani {
    QRect Plocha; // the available area of the screen
    QSize Forma;
    QPoint Poloha;
};

// A second monitor to the right, a panel at the top or left, and odd sizes that halve
// toward zero: the form stands in the middle of the area, the area's origin included.
TEST(FormCentring, StandsInTheMiddleOfTheAvailableArea) {
    const TCentrovani pripady[] = {
        {QRect(0, 0, 800, 600), QSize(300, 200), QPoint(250, 200)},
        {QRect(0, 0, 800, 600), QSize(301, 201), QPoint(249, 199)},
        {QRect(1920, 0, 1280, 1024), QSize(400, 300), QPoint(2360, 362)},
        {QRect(0, 32, 1920, 1048), QSize(1100, 720), QPoint(410, 196)},
        {QRect(64, 0, 1856, 1080), QSize(900, 520), QPoint(542, 280)},
        {QRect(-1280, 100, 1280, 900), QSize(500, 500), QPoint(-890, 300)},
    };
    for (const TCentrovani& p : pripady) {
        const QPoint poloha = CentredPosition(p.Forma, p.Plocha);
        EXPECT_EQ(poloha, p.Poloha) << p.Plocha.x() << "," << p.Plocha.y();
        EXPECT_TRUE(p.Plocha.contains(QRect(poloha, p.Forma))) << p.Plocha.x();
    }
}

TEST(FormCentring, FormOpensInsideItsParentsAvailableArea) {
    QWidget parent;
    parent.resize(200, 100);
    QWidget form(&parent, Qt::Dialog);
    form.resize(301, 201);
    CentreOnScreen(&form);
    const QRect area = parent.screen()->availableGeometry();
    EXPECT_EQ(ScreenAreaFor(form), area);
    EXPECT_EQ(form.pos(), CentredPosition(QSize(301, 201), area));
    EXPECT_TRUE(area.contains(form.geometry()));
}

TEST(FormCentring, WithoutParentTheScreenOfTheCursorOrPrimary) {
    QWidget form;
    form.resize(120, 80);
    CentreOnScreen(&form);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form.pos(), CentredPosition(QSize(120, 80), area));
}

struct TPsaniPohledu {
    const char* Text;
    char Oddelovac;
    double Hodnota;
    const char* Zobrazeno;
};

// A view's field takes its value at once: what is typed is read with the separator of the
// settings or ".", rounded to the field's decimals and shown with the display separator;
// beyond the range it is the nearest end, as no OK will refuse it.
TEST(ViewNumberField, TypedValueIsReadRoundedAndHeldWithinTheRange) {
    const TPsaniPohledu pripady[] = {
        {"12,34", ',', 12.3, "12,3"}, {"12.36", ',', 12.4, "12,4"}, {"12.36", '.', 12.4, "12.4"},
        {"250", ',', 100.0, "100,0"}, {"-3,5", ',', 0.0, "0,0"},    {",5", ',', 0.5, "0,5"},
    };
    for (const TPsaniPohledu& p : pripady) {
        SCOPED_TRACE(std::string(p.Text) + " with '" + p.Oddelovac + "'");
        TCisloPole* pole = NewFloatSpin(0.0, 100.0, 1.0, 1, p.Oddelovac);
        pole->ProPohled();
        pole->show();
        Napis(pole, QString::fromLatin1(p.Text));
        EXPECT_DOUBLE_EQ(pole->value(), p.Hodnota);
        EXPECT_EQ(pole->text(), QString::fromLatin1(p.Zobrazeno));
        delete pole;
    }
}

TEST(ViewNumberField, NarrowedRangeTakesTheValueIntoIt) {
    TCisloPole* pole = NewFloatSpin(0.0, 100.0, 2.5, 1, ',');
    pole->ProPohled();
    pole->setValue(80.0);
    pole->SetRange(0.0, 50.0);
    EXPECT_EQ(pole->value(), 50.0);
    pole->stepBy(3);
    EXPECT_EQ(pole->value(), 50.0);
    pole->stepBy(-2);
    EXPECT_EQ(pole->value(), 45.0);
    EXPECT_EQ(pole->text(), QStringLiteral("45,0"));
    delete pole;

    TCelePole* cele = NewIntSpin(1, 1000);
    cele->ProPohled();
    cele->setValue(400);
    cele->SetRange(1, 10);
    EXPECT_EQ(cele->value(), 10);
    delete cele;
}

// An editor's field keeps a typed value beyond its range (OK refuses it); only a view's
// field takes the nearest end.
TEST(ViewNumberField, EditorFieldKeepsWhatWasTyped) {
    TCisloPole* pole = NewFloatSpin(0.0, 100.0, 1.0, 1, ',');
    pole->show();
    Napis(pole, QStringLiteral("250,25"));
    EXPECT_EQ(pole->value(), 250.25);
    EXPECT_FALSE(pole->VRozsahu());
    delete pole;
}

TEST(OkStornoRow, WithoutStornoTheRowHasOkAloneAfterTheLeftButtons) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    int ok = 0;
    QPushButton* vlevo = NewButton(QStringLiteral("&Načti"), {});
    const TOkStorno b =
        AddOkStorno(layout, &form, QStringLiteral("Zavře okno"), {}, [&ok] { ++ok; }, {}, {vlevo});
    EXPECT_EQ(b.Storno, nullptr);
    ASSERT_NE(b.Ok, nullptr);
    EXPECT_EQ(b.Ok->toolTip(), QStringLiteral("Zavře okno"));
    EXPECT_FALSE(b.Ok->autoDefault());
    EXPECT_EQ(form.findChildren<QPushButton*>().size(), 2);
    ASSERT_EQ(b.Radek->count(), 3);
    EXPECT_EQ(b.Radek->itemAt(2)->widget(), b.Ok);
    form.show();
    EXPECT_LT(vlevo->geometry().right(), b.Ok->geometry().left());
    EXPECT_TRUE(b.Duvod->isHidden());
    b.Ok->click();
    EXPECT_EQ(ok, 1);

    QWidget form2;
    auto* layout2 = new QVBoxLayout(&form2);
    int storno = 0;
    const TOkStorno b2 = AddOkStorno(
        layout2, &form2, {}, {}, [] {}, [&storno] { ++storno; });
    ASSERT_NE(b2.Storno, nullptr);
    form2.show();
    EXPECT_LT(b2.Storno->geometry().right(), b2.Ok->geometry().left());
    b2.Storno->click();
    EXPECT_EQ(storno, 1);
}

// The machine editor's tables: a plain number with the separator chosen, whatever the
// process locale.
TEST(PlainFloat, WritesTheChosenSeparatorOnACzechDesktop) {
    ZORVIDA_IN_CZECH_DESKTOP_LOCALE(locale);
    const struct {
        double Value;
        char Sep;
        const char* Text;
    } cases[] = {{2.5, '.', "2.5"},          {2.5, ',', "2,5"},
                 {-1541.125, '.', "-1541.125"}, {0.1, '.', "0.1"},
                 {1e-7, ',', "1e-07"},        {1234567.0, '.', "1234567"},
                 {123456789012345678.0, '.', "1.23456789012346e+17"}};
    for (const auto& c : cases)
        EXPECT_EQ(PlainFloat(c.Value, c.Sep).toStdString(), c.Text) << c.Value << c.Sep;
}

} // namespace
