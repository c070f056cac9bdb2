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

// The channel whose front position the value stands on; -1 for a value of no front.
int KanalFronty(int kanal) {
    switch (kanal) {
    case MetalurgickaDelka:
    case RezervaMetalurgickeDelky:
        return MetalurgickaDelka;
    case MetalurgickyPool:
        return MetalurgickyPool;
    default:
        return -1;
    }
}

} // namespace

bool NikdyNedosazeno(const TChannels& channels, int kanal) {
    const int fronta = KanalFronty(kanal);
    if (!channels.IsValidIndex(fronta))
        return false;
    // A channel keeps the position alone, in metres: its number tells a front never reached.
    const double metry = channels.GetItem(fronta).Aktualni();
    return !TPolohaFronty::ZeZaznamu(metry * 1000.0).Dosazena;
}

QString TextHodnotyKanalu(const TChannels& channels, int kanal, char decSep) {
    if (NikdyNedosazeno(channels, kanal))
        return QStringLiteral("nedosaženo");
    const TChannel& c = channels.GetItem(kanal);
    if (kanal == Kanal::Cas && std::isfinite(c.Aktualni()))
        return TGraphEx::TDateTimeToQDateTime(c.Aktualni())
            .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    if (kanal == Kanal::ModelovyCas)
        return QString::fromStdString(FormatCasModelu(c.Aktualni()));
    return QString::fromStdString(FormatHodnotyKanalu(c, c.Aktualni(), decSep));
}
