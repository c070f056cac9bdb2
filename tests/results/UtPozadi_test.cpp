// Pictures computed off the GUI thread: only the newest request is shown, a request that a
// newer one overtakes while it waits is never computed, and a dropped one never shown.
#include "results/UtPozadi.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// A gate the first computation waits at, so that newer requests come while it runs.
class TBrana {
public:
    void Cekej() {
        std::unique_lock lock(m_);
        vstoupil_ = true;
        cv_.notify_all();
        cv_.wait(lock, [this] { return otevrena_; });
    }
    void CekejNaVstup() {
        std::unique_lock lock(m_);
        cv_.wait(lock, [this] { return vstoupil_; });
    }
    void Otevri() {
        std::lock_guard lock(m_);
        otevrena_ = true;
        cv_.notify_all();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool vstoupil_ = false, otevrena_ = false;
};

class Pozadi : public ::testing::Test {
protected:
    // A computation of picture n: counts that it ran, shows n on the GUI thread.
    TPozadi::TVypocet Obraz(int n, TBrana* brana = nullptr) {
        return [this, n, brana]() -> TPozadi::TPouziti {
            if (brana)
                brana->Cekej();
            {
                std::lock_guard lock(m_);
                spocitane_.push_back(n);
            }
            return [this, n] { zobrazene_.push_back(n); };
        };
    }
    void Dokonci(TPozadi& p) {
        p.Dokonci();
        QCoreApplication::sendPostedEvents(&prijemce_, QEvent::MetaCall);
    }
    QObject prijemce_;
    std::mutex m_;
    std::vector<int> spocitane_, zobrazene_;
};

TEST_F(Pozadi, OnlyTheNewestRequestIsShownAndAnOvertakenWaitingOneNeverRuns) {
    TPozadi p(&prijemce_);
    TBrana brana;
    p.Spust(Obraz(1, &brana));
    brana.CekejNaVstup(); // picture 1 is being computed
    p.Spust(Obraz(2));    // waits for the worker ...
    p.Spust(Obraz(3));    // ... and is overtaken before it starts
    EXPECT_TRUE(p.Ceka());
    brana.Otevri();
    Dokonci(p);
    EXPECT_EQ(spocitane_, (std::vector<int>{1, 3}));
    EXPECT_EQ(zobrazene_, (std::vector<int>{3})); // picture 1 came too late
    EXPECT_FALSE(p.Ceka());
}

TEST_F(Pozadi, AFinishedPictureIsShownOnTheReceiversThreadOnly) {
    TPozadi p(&prijemce_);
    p.Spust(Obraz(7));
    p.Dokonci();
    EXPECT_TRUE(zobrazene_.empty()); // not before the GUI thread takes the queued call
    QCoreApplication::sendPostedEvents(&prijemce_, QEvent::MetaCall);
    EXPECT_EQ(zobrazene_, (std::vector<int>{7}));
}

TEST_F(Pozadi, APictureDrawnAtOnceDropsTheOneUnderWay) {
    TPozadi p(&prijemce_);
    TBrana brana;
    p.Spust(Obraz(1, &brana));
    brana.CekejNaVstup();
    p.Zrus(); // the view has drawn something newer itself
    EXPECT_FALSE(p.Ceka());
    brana.Otevri();
    Dokonci(p);
    EXPECT_EQ(spocitane_, (std::vector<int>{1}));
    EXPECT_TRUE(zobrazene_.empty());
}

} // namespace
