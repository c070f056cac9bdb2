/*
 * Works out the key columns of a table model and turns a cell value into a key. KliceTabulky takes
 * the primary key fields, or a column named ID when there are none. For each, it reads the field
 * from the database's own record of the table to learn whether it is an integer and how many bytes
 * it has. PrectiKlic then checks a value against the resulting range.
 */
#include "app/UDbKlic.h"

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <QSqlTableModel>

#include <limits>

namespace {

// The bytes of an integer column: the length the database gives, or the size of the
// type the driver reads it as.
int BajtuCisla(const QSqlField& pole) {
    const int delka = pole.length();
    if (delka == 1 || delka == 2 || delka == 4 || delka == 8)
        return delka;
    // Any other length falls back on the Qt type: LongLong means 8 bytes, anything else 4.
    return pole.metaType().id() == QMetaType::LongLong ? 8 : 4;
}

TDbKlic Klic(const QSqlTableModel& model, const QSqlRecord& tabulka, const QString& nazev) {
    TDbKlic k;
    k.Nazev = nazev;
    k.Sloupec = model.fieldIndex(nazev);
    const QSqlField pole = tabulka.field(nazev);
    const int typ = pole.metaType().id();
    k.Celociselny = typ == QMetaType::Int || typ == QMetaType::LongLong;
    if (!k.Celociselny)
        return k;
    const int bajtu = BajtuCisla(pole);
    // The signed range of that many bytes: 2 bytes give (1 << 15) - 1 = 32767 and a Minimum of
    // -32768; 8 bytes take the qlonglong maximum directly, since the shift would not fit.
    k.Maximum =
        bajtu == 8 ? std::numeric_limits<qlonglong>::max() : (qlonglong{1} << (8 * bajtu - 1)) - 1;
    k.Minimum = -k.Maximum - 1;
    return k;
}

} // namespace

std::vector<TDbKlic> KliceTabulky(const QSqlTableModel& model) {
    const QSqlIndex pk = model.primaryKey();
    QStringList nazvy;
    for (int i = 0; i < pk.count(); ++i)
        nazvy << pk.fieldName(i);
    if (nazvy.isEmpty() && model.fieldIndex(QStringLiteral("ID")) >= 0)
        nazvy << QStringLiteral("ID");
    const QSqlRecord tabulka = model.database().record(model.tableName());
    std::vector<TDbKlic> klice;
    for (const QString& nazev : nazvy)
        klice.push_back(Klic(model, tabulka, nazev));
    return klice;
}

TPrectenyKlic PrectiKlic(const TDbKlic& klic, const QVariant& hodnota) {
    const QString text = hodnota.isNull() ? QString() : hodnota.toString();
    if (text.trimmed().isEmpty())
        return {{}, QStringLiteral("klíč %1 nesmí být prázdný").arg(klic.Nazev)};
    if (!klic.Celociselny)
        return {hodnota, {}};
    bool cislo = false;
    const qlonglong n = text.trimmed().toLongLong(&cislo, 10);
    if (!cislo || n < klic.Minimum || n > klic.Maximum)
        return {{},
                QStringLiteral("klíč %1 musí být celé číslo od %2 do %3, ne „%4“")
                    .arg(klic.Nazev)
                    .arg(klic.Minimum)
                    .arg(klic.Maximum)
                    .arg(text)};
    // Keys of 4 bytes or fewer come back as int, so " 12 " in an INTEGER column becomes int 12;
    // wider keys stay qlonglong.
    if (klic.Maximum <= std::numeric_limits<int>::max())
        return {static_cast<int>(n), {}};
    return {n, {}};
}
