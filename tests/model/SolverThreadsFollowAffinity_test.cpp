// A run asked for "every processor" starts as many solver threads as the program may run
// on, not as many as the machine has: pinned to some of its processors, it uses those.
#include "model/UhKmodel.h"
#include "support/AffinityScope.h"
#include "support/KontiFixtures.h"

#include <gtest/gtest.h>

namespace {

class TBezVystupu : public IKontiOutput {
public:
    void OnOutput(const TOutputData&) override {}
    void OnEnd(TEndReason, const std::string&) override {}
};

// Solver threads of a run prepared on this thread with Vlakna 0.
int VlaknaBehu() {
    const TKontiSit s{4, 3, 40, 0.4, 0.2, 0.05};
    TBezVystupu vystup;
    TKontiModel model(vystup);
    model.Parametry = konti_test::Params(s, 1500.0, 1.0, 0.1, 10.0);
    model.Parametry.Vlakna = 0; // every processor the program may run on
    if (!model.Init(konti_test::SteelTables(), konti_test::UniformFaces(s, 100.0, 0.0, 20.0)))
        return -1;
    return model.Kernel()->Threads();
}

} // namespace

TEST(SolverThreadsFollowAffinity, PinnedToNProcessorsTheRunUsesN) {
    TAffinityScope afinita;
    int zkouseno = 0;
    for (int n : {1, 2, 3}) {
        if (!afinita.First(n))
            continue; // the machine lets this process use fewer
        ++zkouseno;
        EXPECT_EQ(VlaknaBehu(), n) << "pinned to " << n;
    }
    EXPECT_GE(zkouseno, 1);
}
