/*
 * Keeps a channel's raw, current, corrected and filtered values consistent through gain, offset
 * and range limits, and holds the growing list of channels that is loaded from and saved to
 * KANALY. SetMerena derives the other values forward from the raw one, while the other setters
 * derive the raw value backward. An out-of-range position gets a per-thread scratch channel, and
 * TDbRow maps database columns to fields by name.
 */
#include "model/UoChannel.h"

#include "model/UoDef.h"

namespace {
const char* const Table = "KANALY";
}

// ---------------------------------------------------------------- one channel

void TChannel::SetMerena(double x) {
    merena_ = x;
    // Example: raw 5 at gain 2 and offset 1 gives current 11. With Minimum 0 and Maximum 10 that
    // lies above the range, so corrected and filtered become Standard. NaN fails the >= test and
    // also takes Standard.
    aktualni_ = merena_ * Zesileni + Posuv;
    bool valid = aktualni_ >= Minimum && !(aktualni_ > Maximum);
    korigovany_ = valid ? aktualni_ : Standard;
    filtrovany_ = korigovany_;
}

double TChannel::rawFromCurrent(double a) const {
    // Example: gain 2, offset 1 and current 11 give raw 5. Gain 0 has no inverse, so the value
    // passes through unchanged.
    return Zesileni != 0 ? (a - Posuv) / Zesileni : a;
}

void TChannel::SetAktualni(double x) {
    aktualni_ = x;
    merena_ = rawFromCurrent(x);
}

void TChannel::SetFiltrovany(double x) {
    filtrovany_ = korigovany_ = aktualni_ = x;
    merena_ = rawFromCurrent(x);
}

std::uint32_t TChannel::BarvaRGB() const {
    bool known = Barva >= 0 && Barva < static_cast<int>(BarvyKanalu.size());
    return BarvyKanalu[known ? static_cast<std::size_t>(Barva) : 0];
}

// ---------------------------------------------------------------- the list

TChannel& TChannels::Add() {
    // With 100 channels and capacity 100, the 101st Add raises capacity to 110 and reserves 110
    // slots. Channels live behind unique_ptr, so references handed out earlier survive
    // reallocation of the vector.
    if (NMaxKanaly() + 1 > capacity_) {
        capacity_ += CapacityStep;
        items_.reserve(static_cast<std::size_t>(capacity_));
    }
    return *items_.emplace_back(std::make_unique<TChannel>());
}

TChannel& TChannels::refuse(int index) const {
    // exchange returns the previous flag, so only the first refusal since construction or since
    // the last load is logged, across all threads.
    if (!outOfRangeLogged_.exchange(true))
        LogHlaseni(889, "Kanál " + std::to_string(index) + " není v seznamu kanálů (" +
                            std::to_string(NMaxKanaly()) + " kanálů)");
    thread_local TChannel scratch;
    // Reset each time, so writes made to the channel of an earlier refusal never leak into the
    // next one.
    scratch = TChannel();
    return scratch;
}

TChannel& TChannels::GetItem(int index) {
    return IsValidIndex(index) ? *items_[static_cast<std::size_t>(index)] : refuse(index);
}

const TChannel& TChannels::GetItem(int index) const {
    return IsValidIndex(index) ? *items_[static_cast<std::size_t>(index)] : refuse(index);
}

namespace {
// A missing or NULL column gives the reader's default: 0, empty text, or false for UKLADAT despite
// the field's default of true.
void readChannel(TChannel& c, const TDbRow& r) {
    c.ID = static_cast<int>(r.GetInt("ID"));
    c.Nazev = r.GetString("NAZEV");
    c.Poznamka = r.GetString("POZNAMKA");
    c.Jednotka = r.GetString("JEDNOTKA");
    c.Zkratka = r.GetString("ZKRATKA");
    c.Tabulka = r.GetString("TABULKA");
    c.Zaznam = r.GetString("ZAZNAM");
    c.Typ = static_cast<int>(r.GetInt("TYP"));
    c.Minimum = r.GetDouble("MINHODNOTA");
    c.Maximum = r.GetDouble("MAXHODNOTA");
    c.Ndec = static_cast<int>(r.GetInt("NDES"));
    c.Nwidth = static_cast<int>(r.GetInt("NWIDTH"));
    c.Citlivost = r.GetDouble("CITLIVOST");
    c.Barva = static_cast<int>(r.GetInt("BARVA"));
    c.Filtr = static_cast<int>(r.GetInt("FILTR"));
    c.Template = static_cast<int>(r.GetInt("SABLONA"));
    c.Standard = r.GetDouble("STANDARD");
    c.L_Od = r.GetDouble("OD_L");
    c.L_Do = r.GetDouble("DO_L");
    c.Ukladat = r.GetFlag("UKLADAT");
}

TDbRow channelRow(const TChannel& c) {
    TDbRow r;
    r.SetInt("ID", c.ID);
    r.SetString("NAZEV", c.Nazev);
    r.SetString("POZNAMKA", c.Poznamka);
    r.SetString("JEDNOTKA", c.Jednotka);
    r.SetString("ZKRATKA", c.Zkratka);
    r.SetInt("TYP", c.Typ);
    r.SetString("TABULKA", c.Tabulka);
    r.SetString("ZAZNAM", c.Zaznam);
    r.SetDouble("MINHODNOTA", c.Minimum);
    r.SetDouble("MAXHODNOTA", c.Maximum);
    r.SetInt("NDES", c.Ndec);
    r.SetInt("NWIDTH", c.Nwidth);
    r.SetInt("BARVA", c.Barva);
    r.SetFlag("UKLADAT", c.Ukladat);
    r.SetInt("FILTR", c.Filtr);
    r.SetDouble("CITLIVOST", c.Citlivost);
    r.SetDouble("STANDARD", c.Standard);
    r.SetInt("SABLONA", c.Template);
    r.SetDouble("OD_L", c.L_Od);
    r.SetDouble("DO_L", c.L_Do);
    return r;
}
} // namespace

bool TChannels::LoadFromDB(TModelDb& db) {
    TDbRows rows;
    std::string error;
    if (!db.SelectAll(Table, "ID", rows, error)) {
        LogHlaseni(888, "Chyba při načítání dat z databáze");
        return false;
    }
    // Rows in ID order, each under its own ID: a gap in the IDs loses no row.
    for (const TDbRow& r : rows)
        readChannel(Add(), r);
    // Re-arms the refusal log for the newly loaded list.
    outOfRangeLogged_ = false;
    return true;
}

bool TChannels::SaveToDB(TModelDb& db, bool wholeTable) const {
    if (!db.IsConnected()) {
        LogHlaseni(301, "Chyba při zápisu do tabulky kanálů");
        return false;
    }
    TDbRows rows;
    rows.reserve(items_.size());
    for (const auto& c : items_)
        rows.push_back(channelRow(*c));
    std::string error;
    // Remove stays empty, so only wholeTable can delete stored rows.
    if (!db.Write({{Table, rows, {}, wholeTable, {}}}, error)) {
        LogHlaseni(301, "Chyba při zápisu do tabulky kanálů");
        return false;
    }
    return true;
}
