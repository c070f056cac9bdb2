// Shared model types, the globals where the GUI, solver and results threads meet,
// the one message routine LogHlaseni, the chart-footer formatters and the cubic
// spline pair used by the nozzle model.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// Strand faces: index 0, 1, 2 of every per-face list, array and table.
enum TSideType { MalyR = 0, VelkyR = 1, Bok = 2 };
constexpr int SideCount = 3;

using TDynVector = std::vector<double>;
using T1Ddouble = std::vector<double>;
using T2Ddouble = std::vector<std::vector<double>>;
using T3Ddouble = std::vector<std::vector<std::vector<double>>>;
// Field indexed [i][j][k]: i across the half width from the centre plane,
// j across the thickness from the small-radius face, k along the strand.
using TpoleTeplot = T3Ddouble;
// Per-face boundary map indexed [face][slice][node].
using tHTCProfile = std::array<T2Ddouble, SideCount>;

// Items of each face in the order they were appended (spray rows, support rolls), with the
// row capacity the machine editor shows: common to the faces, it grows by 10 whenever a
// face outgrows it. A deque keeps item references valid while a face grows.
template <class T> class TFaceList {
public:
    T& Add(TSideType side) {
        std::deque<T>& face = FRows.at(side);
        face.emplace_back();
        if (static_cast<int>(face.size()) > FCapacity)
            FCapacity += 10;
        return face.back();
    }
    // Item `row` of the face; throws std::out_of_range outside 0..GetCount(side)-1.
    T& GetItem(int row, TSideType side) { return FRows.at(side).at(static_cast<std::size_t>(row)); }
    const T& GetItem(int row, TSideType side) const {
        return FRows.at(side).at(static_cast<std::size_t>(row));
    }
    int GetCount(TSideType side) const { return static_cast<int>(FRows.at(side).size()); }
    int GetCapacity() const { return FCapacity; }

private:
    int FCapacity = 10;
    std::array<std::deque<T>, SideCount> FRows;
};

// Program identity record; only the four named fields are read.
struct TypeID {
    std::string Empty0;
    std::string CompanyName;
    std::string FileDescription;
    std::string FileVersion;
    std::string InternalName;
    std::string LegalText;
    std::string Author;
    std::string OriginalFilename;
    std::string ProductName;
    std::string ProductVersion;
    std::string Empty10, Empty11, Empty12;
    std::string Colour1, Colour2;
    std::int32_t Slot = 0;
    std::string Customer;
};
extern TypeID ProgramID;

// Shared globals: atomics, since the solver, results and GUI threads meet here.
extern std::atomic<int> PocetKroku;
extern std::atomic<bool> StopVypoctu;
extern std::atomic<bool> ZipBusy;
extern std::atomic<int> PocetTisku;
extern std::string SouborVysledku; // GUI thread only
constexpr int KanalOdlitaDelka = 2;

// Advances the solver step counter, wrapping to 0 past 1,000,000.
void IncrementPocetKroku();

// Chart colour of a channel by its colour index, as 0xRRGGBB (ready for QColor::fromRgb).
extern const std::array<std::uint32_t, 16> BarvyKanalu;
// The same colour in the Windows byte order 00BBGGRR the channel table stores.
std::uint32_t BarvaKanaluBGR(int index);

// Receives every accepted message; installed by the application (log file, message list).
// Sinks may be called from any thread; GUI sinks must hop to the GUI thread themselves.
using TLogSink = std::function<void(int code, const std::string& text)>;
// Installs the log-file writer (receives the whole "{now} [code] text" line's parts).
void SetLogFileSink(TLogSink sink);
// Installs the message-list hook; with none installed only the log file gets the line.
void SetMessageListSink(TLogSink sink);
// Whether a message-list hook is installed (the message list exists).
bool MessageListSinkSet();

// A message logged before the message list existed, held for it with the time it was logged.
struct THeldMessage {
    std::chrono::system_clock::time_point Time;
    int Code = 0;
    std::string Text;
};
// The most messages held for the message list; older ones reach the log file only.
inline constexpr std::size_t MaxHeldMessages = 1000;
// From HoldMessagesForList(true) on, every message the log takes is also held for the message
// list until the list takes them (the program's start-up); false drops them and holds no more.
void HoldMessagesForList(bool hold);
// Installs the message list's hook and hands over the messages held for it in the order they
// were logged; none is held after that.
std::vector<THeldMessage> ConnectMessageList(TLogSink sink);

// The one message routine: drops a text equal to the previous one (whatever the code),
// writes the line to the log file and, once the message list exists, a row to it.
void LogHlaseni(int code, const std::string& text);
// Forgets the previous text (tests, and a new log file).
void ResetPosledniHlaseni();

// Position (mm below the meniscus) the solidification evaluation writes for a front that
// is never reached. Files and channels keep this number; the program keeps beside every
// position whether its front was reached, so a front reached at or beyond this depth is a
// real position like any other.
inline constexpr double NedosazenaPoloha = 24000;

// A front position (mm below the meniscus) and whether the front was reached at all; a
// front never reached holds NedosazenaPoloha.
struct TPolohaFronty {
    double Poloha = NedosazenaPoloha;
    bool Dosazena = false;

    static TPolohaFronty Nedosazena() { return {}; }
    static TPolohaFronty V(double polohaMm) { return {polohaMm, true}; }
    // A position read back where only its number was kept (a channel, a record or result
    // file): the number written for a front never reached, to the record's millimetre,
    // means never reached; any other number is a reached position.
    static TPolohaFronty ZeZaznamu(double polohaMm);
    bool operator==(const TPolohaFronty&) const = default;
};

// A front position in metres, "%*.*f m" with the separator, or "nedosaženo".
std::string FormatPolohaFronty(TPolohaFronty fronta, int width, int decimals, char decSep);

// Chart footers. decSep is the display decimal separator (from the settings).
std::string FormatTavba(const std::string& heatId, int grade, double width, double height,
                        char decSep);
std::string FormatRychlost(double speed, double superheat, double castLength, char decSep);
std::string FormatMetalurgickaDelka(TPolohaFronty metLength, TPolohaFronty pool, char decSep);
std::string FormatCasTuhnutiMax(double time, double x, double y, char decSep);
std::string FormatPrutoky(const std::array<double, 13>& flows, char decSep);

// Formats one number like printf("%*.*f") with the given decimal separator, locale-free.
std::string FormatFixed(double value, int width, int decimals, char decSep = '.');
// Appends FormatFixed(value, width, 1) to out, the same characters, without its temporaries
// (a result file holds hundreds of thousands of such numbers).
void AppendFixedOneDecimal(std::string& out, double value, int width);

// Cubic spline: second derivatives y2 of the n points (x, y); a derivative above 0.99e30
// gives the natural end. Throws std::invalid_argument for n < 2, short tables or
// non-increasing abscissae.
void ComputeSpline(const TDynVector& x, const TDynVector& y, int n, double yp1, double ypn,
                   TDynVector& y2);
// Value of the spline at x; outside the table the first or last interval's cubic.
// Throws std::invalid_argument for n < 2, short tables or a zero-width interval at x.
void EvalSpline(const TDynVector& xa, const TDynVector& ya, const TDynVector& y2a, int n, double x,
                double& y);

// Steel property tables at whole degrees 0..1601 °C for the solver, built once per
// request from a consistent snapshot of the steel: specific heat (J/kgK), conductivity
// (W/mK), density (kg/m³) and volumetric enthalpy Hv (J/m³). Entries 1..1600 come from the
// property functions at T = 1..1600; entry 1601 repeats 1600, entry 0 repeats 1 except Hv[0] = 0.
struct TSolverMaterialTables {
    static constexpr int Size = 1602;
    std::vector<double> Kapacita, Vodivost, Hustota, Hv;
};
