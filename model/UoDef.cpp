/*
 * Holds the program's shared globals and helpers: the identity record, atomic counters and flags,
 * the channel colour table, the message log, fixed-width number formatting for report lines, and
 * cubic splines. LogHlaseni feeds the active capture first. Then, under one mutex, it filters
 * repeats, passes the message to the file and list sinks, and keeps a bounded backlog while
 * holding is on. HoldMessagesForList starts that backlog and ConnectMessageList hands it over.
 * ComputeSpline must fill a table's second derivatives before EvalSpline reads them.
 */
#include "model/UoDef.h"

#include "model/UoZachytHlaseni.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <stdexcept>

#ifndef ZORVIDA_VERSION
#error "ZORVIDA_VERSION comes from the build"
#endif

// The program's one identity: the splash window, the about box and the main window's
// caption all read it.
TypeID ProgramID{"",
                 "Zorvida",
                 "Teplotní pole plynule odlévané bramy",
                 ZORVIDA_VERSION,
                 "Zorvida",
                 "© 2024–2025 Vývojáři programu Zorvida. Všechna práva vyhrazena.",
                 "Vývojáři programu Zorvida",
                 "zorvida",
                 "Zorvida",
                 ZORVIDA_VERSION,
                 "",
                 "",
                 "",
                 "",
                 "",
                 0,
                 ""};

std::atomic<int> PocetKroku{0};
std::atomic<bool> StopVypoctu{false};
std::atomic<bool> ZipBusy{false};
std::atomic<int> PocetTisku{0};
std::string SouborVysledku;

void IncrementPocetKroku() {
    // Wraps after a million steps: with the counter at 1000000, the next call stores 0 instead of
    // 1000001.
    int next = PocetKroku.load() + 1;
    PocetKroku.store(next > 1000000 ? 0 : next);
}

const std::array<std::uint32_t, 16> BarvyKanalu = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x808080, 0xC0C0C0, 0xCE0C00, 0x800080, 0x000080, 0x008080, 0x008000, 0xA6CAF0};

std::uint32_t BarvaKanaluBGR(int index) {
    std::uint32_t rgb = BarvyKanalu.at(static_cast<std::size_t>(index));
    // Swaps the red and blue bytes, so 0xFF0000 becomes 0x0000FF. at throws std::out_of_range for
    // any index outside 0..15, including negative ones after the cast.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

namespace {
struct LogState {
    std::mutex mutex;
    std::string posledniHlaseni;
    TLogSink fileSink;
    TLogSink listSink;
    bool holding = false;
    std::deque<THeldMessage> held;
};
LogState& logState() {
    static LogState state;
    return state;
}
} // namespace

void SetLogFileSink(TLogSink sink) {
    std::lock_guard lock(logState().mutex);
    logState().fileSink = std::move(sink);
}

void SetMessageListSink(TLogSink sink) {
    std::lock_guard lock(logState().mutex);
    logState().listSink = std::move(sink);
}

void HoldMessagesForList(bool hold) {
    std::lock_guard lock(logState().mutex);
    logState().holding = hold;
    // Clears the backlog whether holding starts or stops, so a new hold never returns older
    // messages.
    logState().held.clear();
}

std::vector<THeldMessage> ConnectMessageList(TLogSink sink) {
    LogState& state = logState();
    std::lock_guard lock(state.mutex);
    state.listSink = std::move(sink);
    // Hands the backlog over in arrival order and ends holding, since the list sink now receives
    // messages directly.
    std::vector<THeldMessage> held(std::make_move_iterator(state.held.begin()),
                                   std::make_move_iterator(state.held.end()));
    state.held.clear();
    state.holding = false;
    return held;
}

bool MessageListSinkSet() {
    std::lock_guard lock(logState().mutex);
    return static_cast<bool>(logState().listSink);
}

void ResetPosledniHlaseni() {
    std::lock_guard lock(logState().mutex);
    logState().posledniHlaseni.clear();
}

void LogHlaseni(int code, const std::string& text) {
    // The capture sees every message, repeats included, because it is fed before the lock and the
    // repeat filter.
    if (TZachytHlaseni* zachyt = TZachytHlaseni::Aktivni())
        zachyt->Pridej(code, text);
    LogState& state = logState();
    // One lock over filter and both outputs keeps the order of lines and rows the same.
    std::lock_guard lock(state.mutex);
    // Only a text equal to the previous one is dropped, whatever its code; ResetPosledniHlaseni
    // lets the same text through again.
    if (text == state.posledniHlaseni)
        return;
    state.posledniHlaseni = text;
    if (state.fileSink)
        state.fileSink(code, text);
    if (state.listSink)
        state.listSink(code, text);
    if (state.holding) {
        // At MaxHeldMessages the oldest held message is dropped to make room.
        if (state.held.size() == MaxHeldMessages)
            state.held.pop_front();
        state.held.push_back({std::chrono::system_clock::now(), code, text});
    }
}

std::string FormatFixed(double value, int width, int decimals, char decSep) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // to_chars fails when the text would not fit in 64 characters, as for very large values in
    // fixed notation; that case yields "NaN".
    std::string s = res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("NaN");
    if (decSep != '.') {
        if (auto pos = s.find('.'); pos != std::string::npos)
            s[pos] = decSep;
    }
    // Pads on the left only and never truncates: 3.14159 with width 8, 2 decimals and ',' gives "
    // 3,14".
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

void AppendFixedOneDecimal(std::string& out, double value, int width) {
    // Tenths rounded from value * 10: exact where that product is not within a millionth of a
    // half (its rounding error is far below that under 1e9); the rest, negative values, NaN
    // and the infinities take the general path.
    const double q = value * 10.0;
    const double whole = std::floor(q);
    const double frac = q - whole;
    // The fast path takes only +0 and positive values below 1e8 whose tenths are clearly not a
    // tie. Example: 12.34 gives q 123.4, whole 123, frac 0.4, tenths 123 and the text "12.3". 0.25
    // lands on a tie and goes to FormatFixed.
    if (!(value >= 0.0 && !std::signbit(value) && q < 1e9 && std::fabs(frac - 0.5) > 1e-6)) {
        const std::string s = FormatFixed(value, width, 1);
        out += s;
        return;
    }
    auto tenths = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1u : 0u);
    // Filled from the right end: the tenths digit, the point, then at least one integer digit, so
    // 0.3 gives "0.3". The longest result is 11 characters.
    char digits[24];
    char* p = digits + sizeof digits;
    *--p = static_cast<char>('0' + tenths % 10);
    *--p = '.';
    tenths /= 10;
    do {
        *--p = static_cast<char>('0' + tenths % 10);
        tenths /= 10;
    } while (tenths != 0);
    const auto length = static_cast<int>(digits + sizeof digits - p);
    if (length < width)
        out.append(static_cast<std::size_t>(width - length), ' ');
    out.append(p, static_cast<std::size_t>(length));
}

std::string FormatTavba(const std::string& heatId, int grade, double width, double height,
                        char decSep) {
    return "Tavba: " + heatId + "; Jakost: " + std::to_string(grade) +
           "; Profil: " + FormatFixed(width, 4, 0, decSep) + " x " +
           FormatFixed(height, 4, 0, decSep) + " mm";
}

std::string FormatRychlost(double speed, double superheat, double castLength, char decSep) {
    return "Rychlost: " + FormatFixed(speed, 4, 2, decSep) +
           " m/min, Přehřátí: " + FormatFixed(superheat, 3, 0, decSep) +
           " °C, Délka: " + FormatFixed(castLength, 8, 2, decSep) + " m";
}

TPolohaFronty TPolohaFronty::ZeZaznamu(double polohaMm) {
    // Channels and files keep the position in metres to three decimals; a number that is
    // not one names no position.
    if (!std::isfinite(polohaMm) || std::fabs(polohaMm - NedosazenaPoloha) < 0.5)
        return Nedosazena();
    return V(polohaMm);
}

std::string FormatPolohaFronty(TPolohaFronty fronta, int width, int decimals, char decSep) {
    if (!fronta.Dosazena)
        return "nedosaženo";
    // Converts millimetres to metres: 12345 mm with width 8 and 3 decimals gives "  12.345 m".
    return FormatFixed(fronta.Poloha / 1000.0, width, decimals, decSep) + " m";
}

std::string FormatMetalurgickaDelka(TPolohaFronty metLength, TPolohaFronty pool, char decSep) {
    return "Metalurgická délka: " + FormatPolohaFronty(metLength, 8, 3, decSep) +
           "; Délka tekuté fáze: " + FormatPolohaFronty(pool, 8, 3, decSep);
}

std::string FormatCasTuhnutiMax(double time, double x, double y, char decSep) {
    return "Maximální čas " + FormatFixed(time, 8, 1, decSep) +
           " s v x = " + FormatFixed(x, 8, 1, decSep) + " mm, y =" + FormatFixed(y, 8, 1, decSep) +
           " mm";
}

std::string FormatPrutoky(const std::array<double, 13>& flows, char decSep) {
    // "; " between the flows: with a decimal comma, "76, 200" could read as one number.
    std::string s = "Průtoky: ";
    for (std::size_t i = 0; i < flows.size(); ++i) {
        if (i > 0)
            s += "; ";
        s += FormatFixed(flows[i], 3, 0, decSep);
    }
    return s + " l/min";
}

void ComputeSpline(const TDynVector& x, const TDynVector& y, int n, double yp1, double ypn,
                   TDynVector& y2) {
    if (n < 2)
        throw std::invalid_argument("spline needs at least two points");
    const auto count = static_cast<std::size_t>(n);
    if (x.size() < count || y.size() < count || y2.size() < count)
        throw std::invalid_argument("spline tables are shorter than the point count");
    for (std::size_t i = 1; i < count; ++i)
        if (!(x[i] > x[i - 1]))
            throw std::invalid_argument("spline abscissae must increase strictly");

    TDynVector u(count + 1, 0.0);
    // A value above 0.99e30 selects a natural end with zero second derivative; otherwise the end
    // slope is clamped to yp1. ypn follows the same rule at the last point.
    if (yp1 > 0.99e30) {
        y2[0] = 0.0;
        u[0] = 0.0;
    } else {
        y2[0] = -0.5;
        u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    }
    // Forward sweep of the tridiagonal system: y2 temporarily holds the elimination factors, and u
    // holds the reduced right-hand sides built from the slope differences of neighbouring
    // intervals.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0 * u[i] / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0.0, un = 0.0;
    if (ypn <= 0.99e30) {
        qn = 0.5;
        un = (3.0 / (x[count - 1] - x[count - 2])) *
             (ypn - (y[count - 1] - y[count - 2]) / (x[count - 1] - x[count - 2]));
    }
    // Back substitution from the last point. Example: two points with natural ends skip the loop
    // and give qn = un = 0, so y2[1] = 0 and then y2[0] = 0, a straight line.
    y2[count - 1] = (un - qn * u[count - 2]) / (qn * y2[count - 2] + 1.0);
    for (std::size_t k = count - 1; k-- > 0;)
        y2[k] = y2[k] * y2[k + 1] + u[k];
}

void EvalSpline(const TDynVector& xa, const TDynVector& ya, const TDynVector& y2a, int n, double x,
                double& y) {
    const auto count = static_cast<std::size_t>(n < 0 ? 0 : n);
    if (n < 2 || xa.size() < count || ya.size() < count || y2a.size() < count)
        throw std::invalid_argument("spline needs at least two points in each table");
    int klo = 0, khi = n - 1;
    // Inside the table, bisection keeps xa[klo] <= x < xa[khi]. Example: xa 0,1,2,3 and x 1.5
    // narrow to klo 1 and khi 2. An x outside the table ends in the first or last interval and is
    // extrapolated from that interval's cubic.
    while (khi - klo > 1) {
        int k = (khi + klo) / 2;
        if (xa[static_cast<std::size_t>(k)] > x)
            khi = k;
        else
            klo = k;
    }
    const auto lo = static_cast<std::size_t>(klo), hi = static_cast<std::size_t>(khi);
    double h = xa[hi] - xa[lo];
    if (!(h > 0.0))
        throw std::invalid_argument("spline abscissae must increase strictly");
    double a = (xa[hi] - x) / h;
    double b = (x - xa[lo]) / h;
    // a and b are the linear weights of the two ends, 0.5 each at the midpoint. The cubic terms
    // vanish where a or b is 0 or 1, so the curve passes through the table points.
    y = a * ya[lo] + b * ya[hi] +
        ((a * a * a - a) * y2a[lo] + (b * b * b - b) * y2a[hi]) * h * h / 6.0;
}
