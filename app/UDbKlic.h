// The key of a database table and what a value typed into its cell means. A key of an
// integer column is a whole number within the range of the column's type (SMALLINT,
// INTEGER or BIGINT, read from the database), written with digits and a sign only; the
// driver would write any other text as 0, or cut it, without a word.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class QSqlTableModel;

struct TDbKlic {
    QString Nazev;
    int Sloupec = -1;
    // Only the integer keys are read here; a key of another kind is the database's to check.
    bool Celociselny = false;
    qlonglong Minimum = 0;
    qlonglong Maximum = 0;
};

// The key columns of the model's table: its primary key, or the ID of every table of the
// schema.
std::vector<TDbKlic> KliceTabulky(const QSqlTableModel& model);

// What a value of a key cell stands for: the key as the column's number, or why it is no
// key (Duvod empty when it is one).
struct TPrectenyKlic {
    QVariant Hodnota;
    QString Duvod;
};
TPrectenyKlic PrectiKlic(const TDbKlic& klic, const QVariant& hodnota);
