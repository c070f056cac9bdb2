#include "results/UtHodnotaKanalu.h"

#include "model/UoChannel.h"
#include "model/UoDef.h"
#include "model/UoEvalue.h"
#include "results/UFTabulka.h"
#include "results/UtGraphEx.h"

#include <cmath>

namespace {

// Channels of the front positions (m) and the reserve of the metallurgical length (m).
constexpr int MetalurgickaDelka = 209;
constexpr int RezervaMetalurgickeDelky = 210; // the greatest length less channel 209
constexpr int MetalurgickyPool = 461;
// Values reckoned from the solidus fronts: the largest and the centre's local
// solidification time (s); the solidification constant is Kanal::KonstantaTuhnuti.
constexpr int CasTuhnutiMax = 322;
constexpr int CasTuhnutiStredu = 323;

// The channel whose front position the value stands on; -1 for a value of no front.
int KanalFronty(int kanal) {
    switch (kanal) {
    case MetalurgickaDelka:
    case RezervaMetalurgickeDelky:
    case Kanal::KonstantaTuhnuti:
    case CasTuhnutiMax:
    case CasTuhnutiStredu:
        return MetalurgickaDelka;
    case MetalurgickyPool:
        return MetalurgickyPool;
    default:
        return -1;
    }
}

// A time reckoned from the solidus front holds 0 for a node that never solidified: with the
// section never solid, 0 is a time never computed, any other number a node's real time.
bool ZeZbytku(int kanal) { return kanal == CasTuhnutiMax || kanal == CasTuhnutiStredu; }

} // namespace

bool NikdyNedosazeno(const TChannels& channels, int kanal) {
    const int fronta = KanalFronty(kanal);
    if (!channels.IsValidIndex(fronta) || !channels.IsValidIndex(kanal))
        return false;
    // A channel keeps the position alone, in metres: its number tells a front never reached.
    const double metry = channels.GetItem(fronta).Aktualni();
    if (TPolohaFronty::ZeZaznamu(metry * 1000.0).Dosazena)
        return false;
    return !ZeZbytku(kanal) || channels.GetItem(kanal).Aktualni() == 0.0;
}

QString TextHodnotyKanalu(const TChannels& channels, int kanal, char decSep) {
    if (NikdyNedosazeno(channels, kanal))
        return QStringLiteral("nedosaženo");
    const TChannel& c = channels.GetItem(kanal);
    if (kanal == Kanal::Cas && c.BezCasuDne)
        return QString::fromStdString(TextDataBezCasu(c));
    if (kanal == Kanal::Cas && std::isfinite(c.Aktualni()))
        return TGraphEx::TDateTimeToQDateTime(c.Aktualni())
            .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (kanal == Kanal::ModelovyCas)
        return QString::fromStdString(FormatCasModelu(c.Aktualni()));
    return QString::fromStdString(FormatHodnotyKanalu(c, c.Aktualni(), decSep));
}

std::string TextDataBezCasu(const TChannel& cas) {
    if (!cas.BezCasuDne)
        return {};
    if (!(std::isfinite(cas.Aktualni()) && cas.Aktualni() >= 1.0))
        return "neuloženo";
    const QString datum =
        TGraphEx::TDateTimeToQDateTime(cas.Aktualni()).toString(QStringLiteral("dd.MM.yyyy"));
    return datum.toStdString() + ", čas neuložen";
}
