// The time step's physics on one node, for the stability bound, the boundary evaluation and
// the tests: the sweep's own formulas (UhKernelFyzika.h) on `Lane`, so that whatever the
// rest of the program computes of a face node or of the inverse is what the step computes.
#include "model/UhKernel.h"
#include "model/UhKernelSweep.h"

#include <cmath>

namespace konti::fyzika {
namespace {
#include "model/UhKernelFyzika.h"
} // namespace
} // namespace konti::fyzika

namespace konti {

using fyzika::Lane;

namespace {
const TMocninaTabulky& Tabulky() {
    static const TMocninaTabulky t = MocninaTabulky();
    return t;
}
} // namespace

double Mocnina0333(double x) {
    return fyzika::Mocnina<Lane>(Tabulky(), x, 1u);
}

double AlfaKonvekce(double Ts, double Ta) {
    return fyzika::Konvekce<Lane>(Tabulky(), Ts, Ta, 1u);
}

double AlfaRadiace(double Ts, double Ta) {
    return fyzika::Radiace<Lane>(Ts, Ta);
}

double AlfaPovrchu(double Ts, double Ta, double q, double alfa, double mez) {
    return fyzika::AlfaPovrchu<Lane>(Tabulky(), Ts, Ta, q, alfa, mez);
}

double TeplotaSklon(const double* Hv, const double* r, double H, double Tg, double Tminimalni) {
    const fyzika::TTabulky d{nullptr, Hv, r, 0.0, 0.0, Tminimalni, 0.0};
    return fyzika::Teplota<Lane>(d, H, Tg);
}

} // namespace konti
