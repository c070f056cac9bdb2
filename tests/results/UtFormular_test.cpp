#include "results/UtFormular.h"

#include <QGuiApplication>
#include <QScreen>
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

} // namespace
