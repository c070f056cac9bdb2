/*
 * Builds the thermal solver's boundary arrays for the three strand faces in one fixed order.
 * Compute checks the grid and sizes the arrays, then balances a private mould copy and zeroes
 * everything. For each face it then copies the mould maps, lays the spray rows (nozzle footprints
 * or dry rows) and carries ambient temperatures down the slices. Only after all faces are done
 * does it lay the roll fluxes and, when asked, write the six text files. The helpers share the
 * grid sizes and steps taken by Allocate, the scratch footprint Stopa and the circuit index of the
 * last nozzle row; a row with bad data is logged and skipped rather than stopping the computation.
 */
#include "model/UoOkraj.h"

#include "model/UoFileT.h"
#include "model/UoOstrikList.h"
#include "model/UoSekundar.h"
#include "model/UoSlab.h"
#include "model/UoStroj.h"
#include "model/UoTechnology.h"
#include "model/UoTrysky.h"
#include "model/UoValceList.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int KodKrystalizator = 871;
constexpr int KodRadaVynechana = 872;
constexpr int KodExport = 873;
constexpr int KodSit = 875;

// Positions far outside any mesh are refused rather than converted to an index.
constexpr double MaxIndex = 1e9;
// A footprint longer than this many slices comes from broken nozzle data.
constexpr double MaxRadkuStopy = 100000;

// Rounds to the nearest integer, ties to even; false when v is no usable index.
bool ZaokrouhliIndex(double v, int& out) {
    // NaN and infinities fail the isfinite test, and the bound keeps the cast to int defined; ties
    // follow the default rounding mode that nearbyint uses.
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || std::fabs(r) > MaxIndex)
        return false;
    out = static_cast<int>(r);
    return true;
}

// Truncates toward zero, so -0.7 gives 0 and 2.9 gives 2; the same finite and bound checks as
// ZaokrouhliIndex apply.
bool OrizniIndex(double v, int& out) {
    const double r = std::trunc(v);
    if (!std::isfinite(r) || std::fabs(r) > MaxIndex)
        return false;
    out = static_cast<int>(r);
    return true;
}

const char* NazevStrany(TSideType face) {
    switch (face) {
    case MalyR:
        return "malý rádius";
    case VelkyR:
        return "velký rádius";
    default:
        return "bok";
    }
}

// The narrow side of the 180 and 145 mm slabs uses the nozzle types listed one and two
// places before the row's own type.
int PosunTypuBoku(double height) {
    // Exact comparison: a height of 179.9 gets no shift and keeps the row's own type.
    if (height == 180.0)
        return 1;
    if (height == 145.0)
        return 2;
    return 0;
}

// Logs code 872 with the row counted from 1, the face name and the row position, and leaves the
// arrays untouched.
void VynechRadu(TSideType face, int row, const TOstrik& rada, const std::string& duvod) {
    LogHlaseni(KodRadaVynechana, "Řada ostřiku " + std::to_string(row + 1) + " (" +
                                     NazevStrany(face) + ", Z = " + FormatFixed(rada.GetZ(), 0, 0) +
                                     " mm) vynechána: " + duvod);
}

// Rejects zero, negative, NaN and infinite steps, each of which would make the index divisions
// meaningless.
bool PlatnyKrok(double d) {
    return std::isfinite(d) && d > 0.0;
}

// Every later division by a step and every node count relies on this check having passed.
bool PlatnaSit(const TSlab& s) {
    return s.nw >= 1 && s.nh >= 1 && s.nz >= 1 && PlatnyKrok(s.dw) && PlatnyKrok(s.dh) &&
           PlatnyKrok(s.dz);
}

// Existing rows and cells keep their values and only added ones start at 0, which is why Compute
// zeroes everything afterwards.
void Zmen(T2Ddouble& pole, int radku, int sloupcu) {
    pole.resize(static_cast<std::size_t>(radku));
    for (auto& r : pole)
        r.resize(static_cast<std::size_t>(sloupcu), 0.0);
}
} // namespace

T1Ddouble& TOkrajVypocet::Tokoli(TSideType face) {
    return face == MalyR ? TokoliMR : face == VelkyR ? TokoliVR : TokoliBok;
}

const T1Ddouble& TOkrajVypocet::Tokoli(TSideType face) const {
    return face == MalyR ? TokoliMR : face == VelkyR ? TokoliVR : TokoliBok;
}

void TOkrajVypocet::Allocate(const TSlab& slab) {
    // Negative counts are clamped to 0 so the sizes below stay valid; each array gets one spare
    // row and column, e.g. nz 100 and nw 20 give 101 rows of 21 entries.
    nw_ = std::max(slab.nw, 0);
    nh_ = std::max(slab.nh, 0);
    nz_ = std::max(slab.nz, 0);
    dw_ = slab.dw;
    dh_ = slab.dh;
    dz_ = slab.dz;
    for (TSideType f : {MalyR, VelkyR, Bok}) {
        Zmen(PoleAlfa[f], nz_ + 1, PocetUzlu(f) + 1);
        Zmen(PoleToku[f], nz_ + 1, PocetUzlu(f) + 1);
        Tokoli(f).resize(static_cast<std::size_t>(nz_) + 1, 0.0);
    }
}

// A bad grid returns before Allocate, so the arrays of the previous computation stay as they were.
bool TOkrajVypocet::Compute(const TOkrajVstupy& in) {
    if (!PlatnaSit(in.Slab)) {
        LogHlaseni(KodSit, "Okrajové podmínky nelze spočítat: chybná síť předlitku");
        return false;
    }
    Allocate(in.Slab);
    const double hladina = in.Mould.GetHladina(in.Technology.Level);
    // A mould failure is remembered but does not stop the spray and roll layout.
    const bool krystalizatorOk = SpocitejKrystalizator(in, hladina);
    Vynuluj();
    vybranyOkruh_ = -1;
    for (TSideType f : {MalyR, VelkyR, Bok}) {
        VyplnKrystalizator(f);
        PolozOstriky(f, in, hladina);
        DoplnTokoli(f);
    }
    // Rolls are laid in a separate pass after every face's sprays and ambient fill; on their
    // slices they overwrite flux values copied from the mould maps.
    for (TSideType f : {MalyR, VelkyR, Bok})
        PolozValce(f, in.Valce, hladina);
    if (in.SaveOkrajYes)
        Export(in.AdrTmp);
    return krystalizatorOk;
}

// On a private copy, so that the shared mould object is only read.
bool TOkrajVypocet::SpocitejKrystalizator(const TOkrajVstupy& in, double hladina) {
    krystalizator_ = in.Mould;
    const TSlab& s = in.Slab;
    try {
        // Only EMouldError is caught here; any other exception leaves Compute.
        krystalizator_.ComputeToky({s.Width, s.Height, in.Stroj.CrystHeight, in.Technology.Level});
        krystalizator_.ComputeRozlozeni(
            {nw_, nh_, dw_, dh_, dz_, s.Width, s.Height, in.Stroj.CrystHeight, hladina}, in.Pole);
    } catch (const EMouldError&) {
        LogHlaseni(KodKrystalizator, "Chyba výpočtu tepelných toků krystalizátorem");
        // VyplnKrystalizator still reads the copy after this return.
        return false;
    }
    return true;
}

// Every entry, spares included, so nothing of an earlier computation survives.
void TOkrajVypocet::Vynuluj() {
    for (TSideType f : {MalyR, VelkyR, Bok}) {
        for (auto& r : PoleAlfa[f])
            std::fill(r.begin(), r.end(), 0.0);
        for (auto& r : PoleToku[f])
            std::fill(r.begin(), r.end(), 0.0);
        std::fill(Tokoli(f).begin(), Tokoli(f).end(), 0.0);
    }
}

// Mould slices beyond the mesh, or maps of another grid, are cut to the arrays.
void TOkrajVypocet::VyplnKrystalizator(TSideType face) {
    const TMould& m = krystalizator_;
    const T2Ddouble& alfa = m.MapaAlfa[face];
    const T2Ddouble& toku = m.MapaToku[face];
    const T1Ddouble& voda = m.TeplotaVody[face];
    const std::size_t n = static_cast<std::size_t>(PocetUzlu(face));
    // A negative slice count becomes 0, and no more than nz + 1 slices are read.
    const std::size_t rezu = std::min(static_cast<std::size_t>(std::max(m.PocetRezu, 0)),
                                      static_cast<std::size_t>(nz_) + 1);
    for (std::size_t s = 0; s < rezu; ++s) {
        // Only positive map entries are copied, so zero or negative ones leave the zeroed entry;
        // missing or short map rows are handled by the size checks.
        for (std::size_t j = 0; s < alfa.size() && j < std::min(n, alfa[s].size()); ++j)
            if (alfa[s][j] > 0)
                PoleAlfa[face][s][j] = alfa[s][j];
        for (std::size_t j = 0; s < toku.size() && j < std::min(n, toku[s].size()); ++j)
            if (toku[s][j] > 0)
                PoleToku[face][s][j] = toku[s][j];
        // The water temperature is copied whatever its sign, so DoplnTokoli may later treat a
        // non-positive one as missing.
        if (s < voda.size())
            Tokoli(face)[s] = voda[s];
    }
}

// Rows in list order; the first row at a position not below the top of the mould ends them.
void TOkrajVypocet::PolozOstriky(TSideType face, const TOkrajVstupy& in, double hladina) {
    const TOstrikPlan& plan = in.OstrikPlan;
    for (int row = 0; row < plan.GetCount(face); ++row) {
        const TOstrik& rada = plan.GetItem(row, face);
        // The negated test also stops on a NaN position.
        if (!(rada.GetZ() > 0))
            break;
        if (rada.GetPocetTrysek() <= 0) {
            SuchaRada(face, rada, in, hladina);
            continue;
        }
        int col = 0;
        // Nozzle rows are indexed from the casting level of the technology, e.g. Z 1200 with level
        // 100 and dz 10 gives slice 110; dry rows use the mould level hladina instead.
        if (!ZaokrouhliIndex((rada.GetZ() - in.Technology.Level) / dz_, col)) {
            VynechRadu(face, row, rada, "chybná poloha řady");
            continue;
        }
        PolozTrysky(face, row, rada, col, in);
    }
}

void TOkrajVypocet::PolozTrysky(TSideType face, int row, const TOstrik& rada, int col,
                                const TOkrajVstupy& in) {
    const TSekudarniChlazeni& chlazeni = in.Chlazeni;
    // Circuits are counted from 1; 0 or a negative number falls back to the first circuit.
    const int okruh = std::max(rada.GetOkruh() - 1, 0);
    if (okruh >= chlazeni.OkruhuVSeznamu())
        return VynechRadu(face, row, rada,
                          "okruh " + std::to_string(rada.GetOkruh()) + " neexistuje");
    const TChladiciOkruh& c = chlazeni.GetItem(okruh);
    if (c.PocetTrysek <= 0)
        return VynechRadu(face, row, rada,
                          "okruh " + std::to_string(okruh + 1) + " nemá žádné trysky");
    // Set before the nozzle type is checked, so a row skipped for its type still selects its
    // circuit.
    vybranyOkruh_ = okruh;
    // E.g. experiment 5 on the narrow side of a 180 mm slab gives index 3, which a failed lookup
    // logs as type 4.
    const int typ = rada.GetExperiment() - 1 - (face == Bok ? PosunTypuBoku(in.Slab.Height) : 0);
    const TTryska* tryska = in.Trysky.GetItem(typ);
    if (!tryska)
        return VynechRadu(face, row, rada, "typ trysky " + std::to_string(typ + 1) + " neexistuje");

    const TTryskaState stav =
        tryska->Prepare(c.GetPrutok() / c.PocetTrysek, in.Technology.CastSpeed, c.GetKorekce());
    // Footprint length in slices: Z1 -45, Z2 55 and dz 10 give 10 + 1 = 11 rows.
    const double radku = std::nearbyint((std::fabs(stav.OmezeniZ1) + stav.OmezeniZ2) / dz_) + 1;
    int posun = 0;
    if (!(std::isfinite(radku) && radku <= MaxRadkuStopy) ||
        !ZaokrouhliIndex(rada.GetVyoseni() / Krok(face), posun))
        return VynechRadu(face, row, rada, "chybný rozsah stopy nebo vyosení trysky");
    const int e = static_cast<int>(radku);
    // On the narrow side the offset is measured from the middle node nh/2 and a half covers nh/2
    // nodes; on the wide faces it starts at node 0 and a half covers nw nodes.
    const int nPul = face == Bok ? nh_ / 2 : nw_;
    if (face == Bok)
        posun += nh_ / 2;

    // One half of the footprint, only the rows that land on the mesh.
    const double ts = PovrchovaTeplota(face, col, in.Pole);
    const long long pul = e / 2;
    const long long mOd = std::max(0LL, pul - col);
    // mOd..mDo are the footprint rows m whose slice col + m - e/2 lies in 0..nz; e.g. col 3 and e
    // 11 give mOd 2, cutting the rows above slice 0.
    const long long mDo = std::min<long long>(e - 1LL, nz_ - static_cast<long long>(col) + pul);
    // Stopa is rebuilt at nPul by e for every laid row; nPul 0 (a narrow side of one node) gives
    // an empty footprint and nothing is laid.
    Stopa.assign(static_cast<std::size_t>(nPul),
                 T1Ddouble(static_cast<std::size_t>(std::max(e, 0))));
    tryska->GetAlfaStopy(stav, ts, Krok(face), stav.OmezeniZ1, dz_, mOd, mDo, Stopa);
    PolozStopu(face, col, posun, e, nPul, chlazeni.Tvody);
}

// Mirrored about the row centre; overlapping footprints keep the larger coefficient.
void TOkrajVypocet::PolozStopu(TSideType face, int col, int posun, int e, int nPul, double tvody) {
    const long long n = PocetUzlu(face);
    for (long long m = 0; m < e; ++m) {
        // Centres the footprint on col: col 110 and e 11 cover slices 105..115.
        const long long slice = col + m - e / 2;
        if (slice < 0 || slice > nz_)
            continue;
        T1Ddouble& radek = PoleAlfa[face][static_cast<std::size_t>(slice)];
        for (long long l = -(nPul - 1); l <= nPul - 1; ++l) {
            const long long node = l + posun;
            // Node n is the spare entry and is still inside the array.
            if (node < 0 || node > n)
                continue;
            double& cell = radek[static_cast<std::size_t>(node)];
            // Stopa[|l|] mirrors the half-footprint to both sides of the centre node.
            cell = std::max(cell, Stopa[static_cast<std::size_t>(std::llabs(l))][m]);
            // The ambient temperature becomes the circuit water temperature on each slice that
            // receives at least one node.
            Tokoli(face)[static_cast<std::size_t>(slice)] = tvody;
        }
    }
}

// Read from the field only inside it; elsewhere the stand-in temperature of the slice.
double TOkrajVypocet::PovrchovaTeplota(TSideType face, int col,
                                       const TTemperatureFile& pole) const {
    // Values are read at index 0 of the field for slice col; an index outside the field's 0..nz-1
    // goes to GetTPovrchNahradni instead.
    if (col < 0 || col >= pole.nz)
        return TTemperatureFile::GetTPovrchNahradni(col);
    switch (face) {
    case MalyR:
        return pole.GetTPovrchMalyR(0, col);
    case VelkyR:
        return pole.GetTPovrchVelkyR(0, col);
    default:
        return pole.GetTPovrchBok(0, col);
    }
}

void TOkrajVypocet::SuchaRada(TSideType face, const TOstrik& rada, const TOkrajVstupy& in,
                              double hladina) {
    int slice = 0;
    // A dry row outside 0..nz or at an unusable position is ignored without a message; a later
    // nozzle row on the same slice overwrites this value.
    if (ZaokrouhliIndex((rada.GetZ() - hladina) / dz_, slice) && slice >= 0 && slice <= nz_)
        Tokoli(face)[static_cast<std::size_t>(slice)] = in.Chlazeni.Tokoli;
}

// A slice without its own ambient temperature keeps the one above it.
void TOkrajVypocet::DoplnTokoli(TSideType face) {
    T1Ddouble& t = Tokoli(face);
    if (t.empty())
        return;
    double posledni = t[0];
    // Non-positive entries count as missing, and the spare slice nz is left alone; e.g. 30, 0, 0,
    // 25, 0 become 30, 30, 30, 25, 25, while a zero t[0] is carried down as zero.
    for (std::size_t k = 1; k < static_cast<std::size_t>(nz_); ++k) {
        if (t[k] > 0)
            posledni = t[k];
        else
            t[k] = posledni;
    }
}

// A roll's heat flow shared among the nodes across the full width (both halves of a wide
// face), as a flux over each node's face element dz x d, on the roll's slice and the next.
void TOkrajVypocet::PolozValce(TSideType face, const TValce& valce, double hladina) {
    const int n = PocetUzlu(face);
    // dz times the step is a node's face element in mm², divided by 1e6 to give m²; dz 10 and dw
    // 20 give 2e-4 m².
    const double plochaUzlu = dz_ * Krok(face) / 1e6;
    for (int r = 0; r < valce.GetCount(face); ++r) {
        // A local copy, so ComputeQtok leaves the roll list unchanged.
        TValec valec = valce.GetItem(r, face);
        if (!(valec.GetZ() > 0))
            break;
        int k = 0;
        // Truncation puts a roll anywhere inside a slice on that slice, and k < nz keeps k + 1
        // inside the array.
        if (!OrizniIndex((valec.GetZ() - hladina) / dz_, k) || k < 0 || k >= nz_)
            continue;
        valec.ComputeQtok();
        // A wide face splits the flow over twice its nodes: a Qtok of 1000 with nw 20 gives 25 per
        // node and, over 2e-4 m², 125000 per m².
        const double naUzel = valec.GetQtok() / (face == Bok ? n : 2.0 * n);
        const double tok = naUzel / plochaUzlu;
        for (int j = 0; j < n; ++j) {
            // Plain assignment: a later roll on the same slice replaces an earlier one rather than
            // adding to it.
            PoleToku[face][static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] = tok;
            PoleToku[face][static_cast<std::size_t>(k) + 1][static_cast<std::size_t>(j)] = tok;
        }
    }
}

std::string TOkrajVypocet::ExportText(TSideType face, bool toky) const {
    const int n = PocetUzlu(face);
    const T2Ddouble& pole = toky ? PoleToku[face] : PoleAlfa[face];
    const T1Ddouble& tokoli = Tokoli(face);
    // Header line: slice count then node count, each right-aligned in 10 characters; lines end in
    // CR LF.
    std::string text = FormatFixed(nz_, 10, 0) + FormatFixed(n, 10, 0) + "\r\n";
    double z = 0;
    // The spare slice nz and spare node n are not written; z starts at 0 and grows by dz.
    for (int k = 0; k < nz_ && k < static_cast<int>(pole.size()); ++k) {
        text += FormatFixed(z, 10, 3);
        for (int j = 0; j < n; ++j)
            text += toky ? FormatFixed(pole[k][j], 16, 1) : FormatFixed(pole[k][j], 10, 3);
        if (!toky)
            text += FormatFixed(tokoli[k], 10, 1);
        text += "\r\n";
        z += dz_;
    }
    return text;
}

bool TOkrajVypocet::Export(const std::filesystem::path& adrTmp) const {
    struct TSoubor {
        const char* nazev;
        TSideType face;
        bool toky;
    };
    static constexpr TSoubor soubory[] = {
        {"High.DAT", MalyR, false}, {"HighQ.DAT", MalyR, true}, {"Low.DAT", VelkyR, false},
        {"LowQ.DAT", VelkyR, true}, {"Side.DAT", Bok, false},   {"SideQ.DAT", Bok, true},
    };
    bool vse = true;
    for (const TSoubor& s : soubory) {
        const std::filesystem::path cesta = adrTmp / s.nazev;
        std::string chyba;
        // Each file is attempted even after an earlier one failed.
        if (!WriteFileAtomic(cesta, ExportText(s.face, s.toky), 0644, &chyba)) {
            LogHlaseni(KodExport, "Chyba zápisu okrajových podmínek do souboru " + cesta.string() +
                                      ": " + chyba);
            vse = false;
        }
    }
    return vse;
}
