// The temperature field of the strand (temperature and volumetric enthalpy of every node)
// and what the evaluation derives from it: solidus and liquidus fronts, local
// solidification time, metallurgical length and pool, heat removed per slice and per
// machine segment, solidus and liquidus shares and the computed pyrometer temperatures.
//
// Grid: node (i, j, k), i across the half width from the centre plane (i = 0) to the
// narrow side (i = nw-1), j across the thickness from the small-radius face (j = 0) to the
// large-radius face (j = nh-1), k along the strand from the meniscus in steps of the
// slab's dz. Every field holds one entry more than the counts in each dimension; the
// extra entries stay 0.
//
// The object has value semantics: the solver hands its field over at each output and the
// results work evaluates a copy (Snapshot), so nobody reads arrays being written.
#pragma once

#include "model/UoDef.h"
#include "model/UoSlab.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TChannels;
class ToMaterial;
struct TEvalueModel;

// Contiguous array indexed [i][j][k], k innermost so that a scan along the strand is
// linear in memory and a copy is one block.
class TPole3D {
public:
    template <typename T> class TPlane {
    public:
        TPlane(T* first, int n3) : first_(first), n3_(n3) {}
        T* operator[](int j) const { return first_ + static_cast<std::size_t>(j) * n3_; }

    private:
        T* first_;
        int n3_;
    };

    // Sizes the array to n1 x n2 x n3 entries, all 0.
    void Resize(int n1, int n2, int n3);
    void Fill(double value);
    int Size1() const { return n1_; }
    int Size2() const { return n2_; }
    int Size3() const { return n3_; }
    bool Contains(int i, int j, int k) const {
        return i >= 0 && j >= 0 && k >= 0 && i < n1_ && j < n2_ && k < n3_;
    }

    double& operator()(int i, int j, int k) { return data_[Index(i, j, k)]; }
    double operator()(int i, int j, int k) const { return data_[Index(i, j, k)]; }
    TPlane<double> operator[](int i) { return {data_.data() + Index(i, 0, 0), n3_}; }
    TPlane<const double> operator[](int i) const { return {data_.data() + Index(i, 0, 0), n3_}; }

private:
    std::size_t Index(int i, int j, int k) const {
        return (static_cast<std::size_t>(i) * n2_ + j) * n3_ + k;
    }
    std::vector<double> data_;
    int n1_ = 0, n2_ = 0, n3_ = 0;
};

// The settings' temperature range (°C).
struct TFieldLimits {
    double Tminimalni = 600;
    double Tmaximalni = 1600;
};

// The slab's node counts and steps (mm) and its thickness (mm).
struct TFieldGeometry {
    int nw = 0, nh = 0, nz = 0;
    double dw = 0, dh = 0, dz = 0;
    double Height = 0;
};

// What the solidification evaluation reads besides the field: the steel's liquidus and
// solidus (°C), the casting speed (m/min), the technology's meniscus level (mm) and the
// settings' pyrometer positions below the meniscus (mm).
struct TTuhnutiInputs {
    double Tlikvidus = 0;
    double TSolidus = 0;
    double CastSpeed = 0;
    double Level = 0;
    double PolohaPyr1 = 0;
    double PolohaPyr2 = 0;
};

// A result file parsed ahead of any change to the model.
struct TVysledkovySoubor {
    bool MaKanaly = false;      // the file starts with a channel record
    std::vector<double> Kanaly; // value of channel c at [c - 2]
    // Model time of the output (s), from the progress line; none when it does not give one.
    std::optional<double> ModelovyCas;
    // Date of the output (days since 1899-12-30) from the channel record, which keeps no time
    // of day; none when the record gives no date.
    std::optional<double> Datum;
    int nw = 0, nh = 0, nz = 0;
    double dw = 0, dh = 0, dz = 0; // mm
    std::vector<double> Teploty;   // T(i, j, k) at (k * nh + j) * nw + i, °C
};

// The most a result file may hold: the result file of the largest grid the program
// accepts takes at most 11 bytes a node (a temperature of 7 characters, its share of the
// line ends and of the slice position lines) and some 64 KiB of channel record and header
// lines; twice that leaves room for line ends and numbers written by other programs.
constexpr std::uint64_t MaxVelikostVysledku =
    2 * (11 * static_cast<std::uint64_t>(TSlab::MaxUzlu) + (std::uint64_t(64) << 10));

// The heat id is kept in the column TAVBA of the model database (VARCHAR(50) in UTF-8,
// which holds 50 characters of any byte length) and names files: not empty, no path
// separator, no "..", no control character, valid UTF-8, at most MaxZnakuIdTavby characters.
// Those take at most 4 bytes each, which leaves room in a 255-byte file name for the longest
// name made of the id: a kept run's journal "<id>_YYYYMMDD-HHMMSS-nn.zip.jrn" written through
// its marked temporary (MarkedTemplate), or a numbered result file of a kept run,
// "<id>_YYYYMMDD-HHMMSS-nn.<n>.DAT", unpacked through a temporary with ".XXXXXX" added.
constexpr long MaxZnakuIdTavby = 50;
constexpr std::string_view PriponaUschovanehoBehu = "_YYYYMMDD-HHMMSS-nn";
constexpr std::size_t NejdelsiPriponaIdTavby =
    std::max(PriponaUschovanehoBehu.size() + std::string_view(".zip.jrn").size() + MarkedTail,
             PriponaUschovanehoBehu.size() + std::string_view(".2147483647.DAT.XXXXXX").size());
static_assert(4 * MaxZnakuIdTavby + NejdelsiPriponaIdTavby <= 255);
// Why the id cannot be used, as a predicate of "Označení tavby" ("nelze použít v názvu
// souboru: ..."); empty when it can.
std::string DuvodIdTavby(const std::string& meltage);
// The message that refuses the id (logged under KodIdTavby), empty when the id can be used.
constexpr int KodIdTavby = 1162;
std::string OdmitnutiIdTavby(const std::string& meltage);
// DuvodIdTavby empty; a refused id is logged with its reason.
bool PlatneIdTavby(const std::string& meltage);
// Result file n of the heat in the data folder: <adrData>/<heat>.<n>.DAT (JmenoVysledku).
std::filesystem::path NazevVysledku(const std::string& adrData, const std::string& meltage, int n);
// Channel-record file of the heat: <adrData>/<heat>.CSV.
std::filesystem::path NazevZaznamu(const std::string& adrData, const std::string& meltage);
// Restart file: <adrTmp>/E.BIN.
std::filesystem::path NazevEbin(const std::string& adrTmp);

class TTemperatureFile {
public:
    // Position (mm) given to a front that is never reached.
    static constexpr double NedosazenaPoloha = ::NedosazenaPoloha;
    // Per-segment tables hold at least this many entries (the channel mapping reads
    // up to index 14 whatever the machine).
    static constexpr int MinSegmentTable = 20;

    explicit TTemperatureFile(TFieldLimits limits = {});

    // A copy of the whole object for the results work and the views.
    TTemperatureFile Snapshot() const { return *this; }

    // Unchecked node accessors.
    double GetT(int i, int j, int k) const { return PoleTeplot(i, j, k); }
    void SetT(int i, int j, int k, double value) { PoleTeplot(i, j, k) = value; }
    double GetH(int i, int j, int k) const { return PoleEntalpie(i, j, k); }
    void SetH(int i, int j, int k, double value) { PoleEntalpie(i, j, k) = value; }

    // Surface temperature of a face element at slice k; never fails (see the fallback).
    double GetTPovrchMalyR(int i, int k) const;
    double GetTPovrchVelkyR(int i, int k) const;
    double GetTPovrchBok(int j, int k) const;
    // Stand-in surface temperature of slice index k.
    static double GetTPovrchNahradni(int k);

    // Sizes and clears the field for the slab grid; segmentEnds are the machine's segment
    // end positions (mm from the top of the mould), hladina the meniscus level (mm).
    void Reset(const TFieldGeometry& grid, const std::vector<double>& segmentEnds, double hladina);

    void ComputeTminTmax();
    void ComputeTuhnuti(const TFieldGeometry& grid, const TTuhnutiInputs& in);

    // Fronts of the cross-section node (i, j): fronta 0 the solidus, 1 the liquidus. The
    // position is PoleTuhnuti(i, j, fronta); beside it the field keeps whether the front
    // was reached. A node outside the field has no front reached.
    static constexpr int FrontaSolidu = 0;
    static constexpr int FrontaLikvidu = 1;
    TPolohaFronty Fronta(int i, int j, int fronta) const;
    // Sets a node's front: its position, or NedosazenaPoloha when it was never reached.
    void SetFronta(int i, int j, int fronta, TPolohaFronty poloha);
    // The metallurgical length and the liquid pool with whether they were reached.
    TPolohaFronty Metalurgicka() const { return {MetalurgickaDelka, MetalurgickaDelkaDosazena}; }
    TPolohaFronty Pool() const { return {MetalurgickyPool, MetalurgickyPoolDosazen}; }

    // Cast length (m); the setter also sets MaxIZ, the slice it reaches.
    double Odlitadelka() const { return odlitadelka_; }
    void SetOdlitadelka(double value, double dz);
    int MinIZ() const { return 0; }
    int MaxIZ() const { return maxIZ_; }
    int MaxIZZmena() const { return 0; }
    // Machine segments the per-segment tables were sized for by the last Reset.
    int NSegmentu() const { return nSegmentu_; }

    // ------------------------------------------------------------ files
    // Every text file uses "." and fixed widths whatever the process locale; every file
    // is written whole under a temporary name and renamed, the record file grows by whole
    // lines. A writer that fails logs why and returns false.

    // Result file n = cislovypoctu of the heat in adrData; FileNameVysledky takes its name.
    // A heat id that may not name a file is refused.
    bool SaveToFile(const TChannels& channels, const TSlab& slab, const std::string& adrData,
                    const std::string& meltage);
    // The result file as text.
    std::string ResultText(const TChannels& channels, const TSlab& slab) const;
    // Appends the channel record to the heat's record file, created with its header line.
    bool AppendToCSV(const TChannels& channels, const std::string& adrData,
                     const std::string& meltage) const;
    // The restart file from PoleEntalpie; false, logged, with the reason in error when it
    // cannot be written (the earlier restart file then stays as it was).
    bool SaveEbin(const std::string& adrTmp, std::string* error = nullptr) const;
    // Every node's enthalpy from the restart file when it holds this grid, else value.
    void LoadEbin(const std::string& adrTmp, double value);
    // Every node's enthalpy (i < nw, j < nh, k < nz).
    void FillEntalpie(double value);

    // Channel line "date;time;v2;v3;...": value t goes to channel t as its filtered value,
    // up to the last channel of the list. A value that is not a number refuses the whole
    // line and changes nothing.
    static bool ParseChannelLine(std::string_view line, std::vector<double>& values,
                                 std::string& error);
    bool ReadChannelLine(std::string_view line, TChannels& channels) const;
    // Checks the counts against the text's length before anything is allocated.
    static bool ParseResultText(std::string_view text, TVysledkovySoubor& out, std::string& error);
    // Reads and parses a result file (no larger than MaxVelikostVysledku) without changing
    // anything: may run on any thread, logs nothing; false with the reason.
    static bool ParseResultFile(const std::filesystem::path& file, TVysledkovySoubor& out,
                                std::string& error);
    // Reads the result file FileName into the channels, the field and the slab's grid; a
    // file already parsed (precteny) is taken instead of reading it again. A missing or
    // malformed file is logged and changes nothing.
    bool ReadResultFile(TChannels& channels, TSlab& slab,
                        const TVysledkovySoubor* precteny = nullptr);
    // ReadResultFile, then the channels set the model, okraj recomputes the boundary
    // conditions, the enthalpy follows from the temperatures and the field is evaluated
    // into the channels; the grade is reloaded. model.TemperatureFile is not used: the
    // mapping works on this object.
    bool LoadFromFile(const TEvalueModel& model, const std::function<void()>& okraj = {},
                      const TVysledkovySoubor* precteny = nullptr);
    // Volumetric enthalpy of every node from its temperature, the solver's way: the
    // material's Hv at whole degrees, linear between them.
    void EntalpieZTeplot(const ToMaterial& material);

    TFieldLimits Limits;

    // Fields.
    TPole3D PoleTeplot;                // [nw+1][nh+1][nz+1], °C
    TPole3D PoleEntalpie;              // [nw+1][nh+1][nz+1], J/m³
    TPole3D PoleTuhnuti;               // [nw+1][nh+1][3]: solidus, liquidus position (mm), time (s)
    std::vector<int> SegmentIZ;        // [0] = 0; [s+1] = end slice of segment s
    std::vector<double> EntalpieRezu;  // [nz+1], J over the half cross-section
    std::vector<double> OdvedeneTeplo; // [nz+1], J between slice k and k+1
    std::vector<double> OdvedeneTeploSegment; // J within each machine segment
    std::vector<double> EntalpieSegmentu;     // J at the first slice of each segment
    std::vector<double> PodilSolidus;         // % at or above the solidus
    std::vector<double> PodilLikvidus;        // % at or above the liquidus

    // Published values.
    std::string FileName;
    int nw = 0, nh = 0, nz = 0;
    double Tmax = 0, Tmin = 0;
    // The largest solidus and liquidus positions (mm) when every node of the section
    // reached the front, else NedosazenaPoloha with the flag false.
    double MetalurgickaDelka = 0;
    double MetalurgickyPool = 0;
    bool MetalurgickaDelkaDosazena = false;
    bool MetalurgickyPoolDosazen = false;
    double KonstantaTuhnuti = 0;
    double VypocetPyrometr1 = 0, VypocetPyrometr2 = 0;
    double VypocetPyrometr1a = 0, VypocetPyrometr2a = 0;
    double VypocetPyrometrKr1 = 0, VypocetPyrometrKr2 = 0;
    double VypocetPyrometrKr3 = 0, VypocetPyrometrKr4 = 0;
    double CasTuhnutiMax = 0;
    double kuraH1 = 0, kuraH2 = 0, kuraH3 = 0;
    double kuraB1 = 0, kuraB2 = 0, kuraB3 = 0;
    double kuraD1 = 0, kuraD2 = 0, kuraD3 = 0;
    double CasodStartu = 0;
    double Trvani = 0;
    double TeplotniRozdil = 0;
    double AktualniCas = 0;
    double OdlitadelkaZmena = 0;
    int cislovypoctu = 0;
    std::string FileNameVysledky;
    bool FileReady = false;

private:
    // Sizes PoleTuhnuti to n1 x n2 x 3 entries, all 0, with no front reached.
    void SizeTuhnuti(int n1, int n2);
    // The counts lie within the allocated field (guards the evaluation against counts
    // set without resizing the arrays).
    bool CountsFitField() const;
    double FacePovrch(int i1, int j1, int i2, int j2, int k) const;
    void SizeSegmentTables(int nSegmentu);
    void SetSegmentEnds(const std::vector<double>& segmentEnds, double hladina, double dz);
    int ClampSlice(int k) const;

    double FrontPosition(int i, int j, int k, double limit, double dz) const;
    void ComputeFronts(double dz, const TTuhnutiInputs& in);
    void ComputeMaxima();
    void ComputeHeatRemoved(const TFieldGeometry& grid);
    void ComputeSegments();
    double Share(int k, double limit) const;
    void ComputeShares(double TS, double TL);
    void ComputeKonstanta(double height, double v);
    double MeanOfFour(int i0, int i1, int k) const;
    void ComputePyrometers(const TFieldGeometry& grid, const TTuhnutiInputs& in);

    // Whether the front of PoleTuhnuti(i, j, fronta) was reached, at (i * Size2 + j) * 2 +
    // fronta, for fronta 0 and 1.
    std::vector<unsigned char> dosazeno_;
    double odlitadelka_ = 0;
    int maxIZ_ = 0;
    int nSegmentu_ = 0;
};
