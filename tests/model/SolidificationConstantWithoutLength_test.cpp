// The solidification constant of the channel record (460) and of the field: half the
// thickness over the root of the full solidification time, from a metallurgical length the
// section reached; a section that never solidifies has no length and so no constant, while
// the record keeps its never-reached number (24 m) in channel 209.
#include "EvalueModel.h"
#include "support/FrontyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorvida_test;

namespace {

struct TPripad {
    const char* Nazev;
    double Stred;     // mm, where the centre node reaches the solidus
    double Delka209;  // m, channel 209
    double Konstanta; // mm/min^0.5, channel 460 for 250 mm at 1 m/min
};

} // namespace

TEST(SolidificationConstantWithoutLength, ZeroWhenTheSectionNeverSolidifies) {
    const TPripad pripady[] = {
        // 125 mm over the root of 20 min.
        {"reached at 20 m", 20000, 20.0, 125.0 / std::sqrt(20.0)},
        // A length reached beyond the 24 m mark is a length: 125 / 5.
        {"reached at 25 m", 25000, 25.0, 25.0},
        // Never reached: the record keeps the mark, the constant has no length.
        {"never reached", frontytest::NikdyTekuty, 24.0, 0.0},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        TModel m;
        m.Pole = frontytest::PoleSeStredem(p.Stred, 12000);
        m.Slab.Height = 250;
        m.Technology.CastSpeed = 1.0;
        TEvalue(m.Vazby()).ModelToChannels();
        EXPECT_NEAR(m.K(209).Aktualni(), p.Delka209, 1e-9);
        EXPECT_NEAR(m.K(Kanal::KonstantaTuhnuti).Aktualni(), p.Konstanta, 1e-9);
        // The field's own constant (its grid is 20 mm thick) follows the same rule.
        EXPECT_NEAR(m.Pole.KonstantaTuhnuti, p.Konstanta * 10.0 / 125.0, 1e-9);
    }
}
