#include "app/UPrubehPrace.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
// Work that goes on until it is told to stop, reporting as it goes; at most about 20 s.
void Bez(TPrubehPrace& prubeh, bool& zastavena) {
    for (std::uint64_t i = 0; i < 20000; ++i) {
        if (!prubeh.Pokracuj(i, 0)) {
            zastavena = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
} // namespace

TEST(PraceSPrubehem, WorkThatEndsGivesTrue) {
    QWidget okno;
    int soucet = 0;
    EXPECT_TRUE(PracujSPrubehem(&okno, QStringLiteral("Počítám"), [&](TPrubehPrace& p) {
        for (int i = 1; i <= 100; ++i) {
            soucet += i;
            p.Pokracuj(static_cast<std::uint64_t>(i), 100);
        }
    }));
    EXPECT_EQ(soucet, 5050);
}

TEST(PraceSPrubehem, StornoStopsTheWork) {
    QWidget okno;
    okno.show();
    bool zastavena = false;
    QTimer::singleShot(600, &okno, [&okno] {
        auto* dialog = okno.findChild<QProgressDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->cancel();
    });
    EXPECT_FALSE(PracujSPrubehem(&okno, QStringLiteral("Načítám"),
                                 [&](TPrubehPrace& p) { Bez(p, zastavena); }));
    EXPECT_TRUE(zastavena);
}

// A signal ends the program by ending the application's event loops (every loop of the
// GUI thread): the work is told to stop and waited for, so the program can end in order.
TEST(PraceSPrubehem, TheEndOfTheProgramStopsTheWork) {
    QWidget okno;
    bool zastavena = false;
    bool vysledek = true;
    QTimer::singleShot(0, &okno, [&] {
        vysledek = PracujSPrubehem(&okno, QStringLiteral("Načítám"),
                                   [&](TPrubehPrace& p) { Bez(p, zastavena); });
    });
    QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    QApplication::exec();
    EXPECT_FALSE(vysledek);
    EXPECT_TRUE(zastavena);
}
