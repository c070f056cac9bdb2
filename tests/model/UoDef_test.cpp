/*
 * Tests the helpers from model/UoDef.h: the duplicate-suppressing logger LogHlaseni with its file
 * and list sinks, the wrapping step counter, the channel colour tables, the fixed-width text
 * formatters, and the spline pair ComputeSpline/EvalSpline. The LogHlaseni fixture routes the file
 * sink into a TLogFile in a per-process temporary folder, so each test can read back the "[code]
 * text" part of every line. The message-list sink is installed only by tests that call
 * installList. ResetPosledniHlaseni runs in both SetUp and TearDown, so the duplicate check starts
 * fresh in each test.
 */
#include "model/UoDef.h"
#include "platform/LogFile.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {
// One message-list entry as the list sink received it; the defaulted == lets whole vectors of rows
// be compared with EXPECT_EQ.
struct Row {
    int code;
    std::string text;
    bool operator==(const Row&) const = default;
};

// A log file in a temporary folder as LogHlaseni's file writer, and a recording message list.
class LogHlaseniTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing one log file.
        dir = fs::temp_directory_path() / ("zorvida_hlaseni_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        TLogFileOptions options;
        // A constant clock keeps whatever the log writes before the '[' identical on every line,
        // though fileLines drops that part anyway.
        options.Now = [] { return std::chrono::system_clock::time_point{}; };
        log = std::make_unique<TLogFile>(dir / "zorvida.log", TLogAppInfo{}, options);
        // ASSERT ends SetUp when the file cannot be opened, so no test body runs against a closed
        // log.
        ASSERT_TRUE(log->Open());
        // The lambda captures this and dereferences log, so TearDown must clear this sink before
        // log is destroyed.
        SetLogFileSink(
            [this](int code, const std::string& text) { log->WriteMessage(code, text); });
        ResetPosledniHlaseni();
    }
    void TearDown() override {
        // Both sinks are cleared before log.reset(), because the file sink still points into log;
        // the folder is removed last, after the file is closed.
        SetMessageListSink(nullptr);
        SetLogFileSink(nullptr);
        ResetPosledniHlaseni();
        log.reset();
        fs::remove_all(dir);
    }
    // Installing the list here rather than in SetUp lets a test log first and attach the list
    // later.
    void installList() {
        SetMessageListSink([this](int code, const std::string& text) {
            rows.push_back({code, text});
        });
    }
    // The "[code] text" parts of the file's lines.
    std::vector<std::string> fileLines() {
        std::ifstream in(dir / "zorvida.log");
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(l.substr(l.find('[')));
        return out;
    }

    fs::path dir;
    std::unique_ptr<TLogFile> log;
    std::vector<Row> rows;
};
} // namespace

// Duplicates are judged by text alone: the third call differs only in its code and is still
// dropped, from both the file and the list.
TEST_F(LogHlaseniTest, SameTextTwiceGivesOneLineWhateverTheCode) {
    installList();
    LogHlaseni(5, "A");
    LogHlaseni(5, "A");
    LogHlaseni(6, "A");
    EXPECT_EQ(fileLines(), std::vector<std::string>{"[5] A"});
    EXPECT_EQ(rows, (std::vector<Row>{{5, "A"}}));
}

// An "A" that follows "B" is logged again, so the suppression applies to a repeat of the previous
// text, not to every text seen before.
TEST_F(LogHlaseniTest, AlternatingTextsAreAllLogged) {
    installList();
    LogHlaseni(1, "A");
    LogHlaseni(2, "B");
    LogHlaseni(1, "A");
    EXPECT_EQ(fileLines(), (std::vector<std::string>{"[1] A", "[2] B", "[1] A"}));
    EXPECT_EQ(rows, (std::vector<Row>{{1, "A"}, {2, "B"}, {1, "A"}}));
}

// The first message reaches only the file sink, because no list sink exists yet; once installList
// runs, messages reach both.
TEST_F(LogHlaseniTest, MessageBeforeTheListExistsReachesTheFileOnly) {
    LogHlaseni(101, "Načtení konfigurace z INI souboru");
    EXPECT_TRUE(rows.empty());
    installList();
    LogHlaseni(2, "Start programu");
    EXPECT_EQ(fileLines(), (std::vector<std::string>{"[101] Načtení konfigurace z INI souboru",
                                                     "[2] Start programu"}));
    EXPECT_EQ(rows, (std::vector<Row>{{2, "Start programu"}}));
}

// Every text is distinct, so no call is suppressed and the file must hold exactly 4 × 300 = 1200
// lines; a torn or merged line would break either the count or a prefix.
TEST_F(LogHlaseniTest, LinesFromSeveralThreadsStayWhole) {
    constexpr int kThreads = 4, kMessages = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kMessages; ++i)
                LogHlaseni(t, "vlakno " + std::to_string(t) + " zprava " + std::to_string(i));
        });
    for (auto& th : threads)
        th.join();
    std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kMessages));
    for (const std::string& l : lines) {
        // Codes are the thread indexes 0–3, a single digit, so l[1], just after '[', is the whole
        // code: "[2] vlakno 2 zprava 17" gives 2.
        int code = l[1] - '0';
        // rfind(prefix, 0) == 0 checks only the start of the line, so the code and the thread
        // number in the text must agree.
        EXPECT_EQ(
            l.rfind("[" + std::to_string(code) + "] vlakno " + std::to_string(code) + " zprava ",
                    0),
            0u)
            << l;
    }
}

// From 999999, one increment reaches 1000000 and the next wraps to 0, not to 1000001.
TEST(PocetKroku, WrapsToZeroAfterOneMillion) {
    PocetKroku = 999999;
    IncrementPocetKroku();
    EXPECT_EQ(PocetKroku.load(), 1000000);
    IncrementPocetKroku();
    EXPECT_EQ(PocetKroku.load(), 0);
    IncrementPocetKroku();
    EXPECT_EQ(PocetKroku.load(), 1);
    // PocetKroku is global, so it is reset for the tests that follow.
    PocetKroku = 0;
}

// BarvyKanalu holds colours as 0xRRGGBB and BarvaKanaluBGR returns them as 00BBGGRR: index 2 is
// 0xFF0000 in the table and 0x0000FF from the function.
TEST(BarvyKanalu, OrderOfTheChannelColours) {
    EXPECT_EQ(BarvyKanalu[2], 0xFF0000u); // red
    EXPECT_EQ(BarvyKanalu[4], 0x0000FFu); // blue
    const std::uint32_t orange = BarvyKanalu[10];
    EXPECT_EQ((orange >> 16) & 0xFF, 206u);
    EXPECT_EQ((orange >> 8) & 0xFF, 12u);
    EXPECT_EQ(orange & 0xFF, 0u);
    // The channel table's byte order 00BBGGRR.
    const std::uint32_t bgr[16] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                   0xFF00FF, 0xFFFF00, 0x808080, 0xC0C0C0, 0x000CCE, 0x800080,
                                   0x800000, 0x808000, 0x008000, 0xF0CAA6};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(BarvaKanaluBGR(i), bgr[i]) << i;
    // There are 16 entries, so index 16 throws std::out_of_range.
    EXPECT_THROW(BarvaKanaluBGR(16), std::out_of_range);
}

TEST(Formatters, ExactTextsWithEitherSeparator) {
    struct Case {
        std::string actual, expected;
    };
    // V wraps a reached front position in mm; Nikdy is a position never reached, which
    // FormatMetalurgickaDelka prints as "nedosaženo" instead of a number.
    const auto V = TPolohaFronty::V;
    const TPolohaFronty Nikdy = TPolohaFronty::Nedosazena();
    const std::array<double, 13> flows = {0.5, 2.5, 3.5, 40,  50,  60, 70,
                                          80,  90,  100, 110, 120, 130};
    // Worked values: FormatPolohaFronty(V(23999.9)) gives "24,00 m" because 23.9999 m rounds to
    // two decimals; FormatPrutoky prints 0.5, 2.5 and 3.5 as 0, 2 and 4, which is ties to even;
    // FormatFixed(-0.04, 5, 1) keeps the minus sign on a value that rounds to zero; and 123456 in
    // a width of 3 prints in full rather than being cut.
    const Case cases[] = {
        {FormatTavba("A123", 11523, 1500.4, 250.5, ','),
         "Tavba: A123; Jakost: 11523; Profil: 1500 x  250 mm"},
        {FormatRychlost(0.85, 25, 1234.567, ','),
         "Rychlost: 0,85 m/min, Přehřátí:  25 °C, Délka:  1234,57 m"},
        {FormatRychlost(0.85, 25, 1234.567, '.'),
         "Rychlost: 0.85 m/min, Přehřátí:  25 °C, Délka:  1234.57 m"},
        {FormatMetalurgickaDelka(V(23456.7), V(18000), ','),
         "Metalurgická délka:   23,457 m; Délka tekuté fáze:   18,000 m"},
        {FormatMetalurgickaDelka(V(23456.7), V(18000), '.'),
         "Metalurgická délka:   23.457 m; Délka tekuté fáze:   18.000 m"},
        // A reached front is a length wherever it lies, also at or beyond 24 m.
        {FormatMetalurgickaDelka(V(25785), V(24000), ','),
         "Metalurgická délka:   25,785 m; Délka tekuté fáze:   24,000 m"},
        // A front never reached is no length at all.
        {FormatMetalurgickaDelka(Nikdy, V(18000), ','),
         "Metalurgická délka: nedosaženo; Délka tekuté fáze:   18,000 m"},
        {FormatMetalurgickaDelka(Nikdy, Nikdy, ','),
         "Metalurgická délka: nedosaženo; Délka tekuté fáze: nedosaženo"},
        {FormatPolohaFronty(V(23999.9), 0, 2, ','), "24,00 m"},
        {FormatPolohaFronty(V(30470), 0, 2, ','), "30,47 m"},
        {FormatCasTuhnutiMax(1234.56, 75, 12.5, ','),
         "Maximální čas   1234,6 s v x =     75,0 mm, y =    12,5 mm"},
        {FormatCasTuhnutiMax(1234.56, 75, 12.5, '.'),
         "Maximální čas   1234.6 s v x =     75.0 mm, y =    12.5 mm"},
        {FormatPrutoky(flows, ','),
         "Průtoky:   0;   2;   4;  40;  50;  60;  70;  80;  90; 100; 110; 120; 130 l/min"},
        {FormatFixed(-0.04, 5, 1, ','), " -0,0"},
        {FormatFixed(123456.0, 3, 0), "123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

// With the decimal comma no two flows of the list may run together into one number
// ("76,200" reads as 76.2): every item between the separators is one whole flow.
TEST(Formatters, FlowListItemsStaySeparate) {
    // 76 and 200 stand next to each other three times; printed as "76,200", such a pair would read
    // as a single number.
    const std::array<double, 13> flows = {116, 76, 200, 130, 0, 5, 1000, 76, 200, 9, 10, 76, 200};
    const std::string s = FormatPrutoky(flows, ',');
    ASSERT_EQ(s.rfind("Průtoky: ", 0), 0u);
    ASSERT_EQ(s.substr(s.size() - 6), " l/min");
    // Strips the prefix and the six-character " l/min" suffix checked above, leaving only the ";
    // "-separated items.
    std::string list = s.substr(9, s.size() - 9 - 6);
    std::vector<std::string> items;
    // On the last item find returns npos, and npos - from makes substr run to the end of the
    // string.
    for (std::size_t from = 0;;) {
        const std::size_t at = list.find("; ", from);
        items.push_back(list.substr(from, at - from));
        if (at == std::string::npos)
            break;
        from = at + 2;
    }
    ASSERT_EQ(items.size(), flows.size()) << s;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        // No item may contain a comma, and each must parse back to exactly its flow, so whole
        // flows print without a decimal part.
        EXPECT_EQ(items[i].find(','), std::string::npos) << s;
        double v = 0.0;
        EXPECT_TRUE(ReadFileNumber(items[i], v)) << s;
        EXPECT_EQ(v, flows[i]) << s;
    }
}

// The result file's fast writer must give the general formatter's characters: ties of the
// binary value, values whose tenfold product rounds across a half, signs, NaN, huge values,
// numbers wider than the field, and a dense sweep over the temperatures a strand has.
TEST(Formatters, AppendFixedOneDecimalGivesFormatFixedCharacters) {
    // Besides the ties named above, the list holds -0.0, a value just below a half
    // (1599.9499999999998), denormals down to 4.9e-324, and values wide enough to overflow a
    // 12-character field.
    std::vector<double> values = {
        0.0,    -0.0,     0.05,    0.15,     0.25,      0.35,
        0.45,   1234.45,  1234.55, 999.95,   9999.95,   1e8 + 0.25,
        1e9,    1.5e12,   -0.04,   -12.34,   -999.9,    1599.9499999999998,
        1e-300, 4.9e-324, NAN,     INFINITY, -INFINITY, 123456.78};
    // A fixed seed gives the same 200000 random values on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> strand(-50.0, 1700.0);
    for (int n = 0; n < 200000; ++n)
        values.push_back(strand(random));
    // n / 20.0 steps through every multiple of 0.05 from 0 to 999.95; nextafter adds the
    // neighbouring double on each side.
    for (int n = 0; n < 20000; ++n) // exact halves of a tenth and their neighbours
        for (double v : {n / 20.0, std::nextafter(n / 20.0, 0.0), std::nextafter(n / 20.0, 1e9)})
            values.push_back(v);
    for (double v : values)
        for (int width : {0, 7, 12}) {
            // The "x" prefix checks that AppendFixedOneDecimal appends to the string rather than
            // replacing it.
            std::string out = "x";
            AppendFixedOneDecimal(out, v, width);
            // ASSERT stops at the first mismatch instead of reporting hundreds of thousands of
            // failures; hexfloat prints the exact double that failed.
            ASSERT_EQ(out, "x" + FormatFixed(v, width, 1)) << std::hexfloat << v;
        }
}

TEST(Spline, NaturalEndsAreZeroAndMatchHandSolution) {
    // y = 0, 1, 0 at x = 0, 1, 2: the natural spline has y2 = 0, -3, 0.
    TDynVector x{0, 1, 2}, y{0, 1, 0}, y2(3);
    // Passing 1e30 as both end slopes gives natural ends, which the next two checks confirm as y2
    // = 0.
    ComputeSpline(x, y, 3, 1e30, 1e30, y2);
    EXPECT_EQ(y2[0], 0.0);
    EXPECT_EQ(y2[2], 0.0);
    EXPECT_DOUBLE_EQ(y2[1], -3.0);
    double v = 0;
    // At 0.5, a = b = 0.5: v = 0.5·0 + 0.5·1 + (b³ − b)·(−3)/6 = 0.5 + (−0.375)(−0.5) = 0.6875.
    EvalSpline(x, y, y2, 3, 0.5, v);
    EXPECT_DOUBLE_EQ(v, 0.6875);
}

TEST(Spline, ClampedSplineReproducesACubic) {
    // The clamped spline of x³ with the exact end slopes is x³ itself, outside the table too.
    TDynVector x{0, 1, 2, 3}, y{0, 1, 8, 27}, y2(4);
    // 0 and 27 are the slopes of x³ at x = 0 and x = 3, so y2 must equal the second derivative 6x
    // at each node.
    ComputeSpline(x, y, 4, 0.0, 27.0, y2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(y2[static_cast<std::size_t>(i)], 6.0 * i, 1e-12);
    for (double at : {1.5, 2.7, -1.0, 4.0}) {
        double v = 0;
        EvalSpline(x, y, y2, 4, at, v);
        EXPECT_NEAR(v, at * at * at, 1e-12) << at;
    }
}

// With two points there is no interior node and y2 stays zero, so EvalSpline follows the line
// through (0,1) and (2,5), slope 2: x = 0.5 gives 2 and x = 3 gives 7.
TEST(Spline, TwoPointsGiveAStraightLine) {
    TDynVector x{0, 2}, y{1, 5}, y2(2);
    ComputeSpline(x, y, 2, 1e30, 1e30, y2);
    EXPECT_EQ(y2[0], 0.0);
    EXPECT_EQ(y2[1], 0.0);
    double v = 0;
    EvalSpline(x, y, y2, 2, 0.5, v);
    EXPECT_DOUBLE_EQ(v, 2.0);
    EvalSpline(x, y, y2, 2, 3.0, v); // extrapolated on the line
    EXPECT_DOUBLE_EQ(v, 7.0);
}

// EXPECT_EQ, not a tolerance: at a node the spline must return the stored y exactly.
TEST(Spline, ExactAtEveryNode) {
    TDynVector x{-3, -1, 0.5, 2, 7}, y{4.25, -1.5, 3.125, 0.1, 9.9}, y2(5);
    ComputeSpline(x, y, 5, 1e30, 1e30, y2);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double v = 0;
        EvalSpline(x, y, y2, 5, x[i], v);
        EXPECT_EQ(v, y[i]) << i;
    }
}

TEST(Spline, BadTablesAreRejected) {
    TDynVector y2(4);
    // Rejected in turn: a single point, a repeated x, x values out of order, and n larger than the
    // vectors.
    EXPECT_THROW(ComputeSpline({0}, {1}, 1, 1e30, 1e30, y2), std::invalid_argument);
    EXPECT_THROW(ComputeSpline({0, 1, 1}, {1, 2, 3}, 3, 1e30, 1e30, y2), std::invalid_argument);
    EXPECT_THROW(ComputeSpline({0, 2, 1}, {1, 2, 3}, 3, 1e30, 1e30, y2), std::invalid_argument);
    EXPECT_THROW(ComputeSpline({0, 1}, {1, 2}, 3, 1e30, 1e30, y2), std::invalid_argument);
    TDynVector shortY2(1);
    // The y2 output must hold at least n entries.
    EXPECT_THROW(ComputeSpline({0, 1}, {1, 2}, 2, 1e30, 1e30, shortY2), std::invalid_argument);
    double v = 0;
    EXPECT_THROW(EvalSpline({0}, {1}, {0}, 1, 0.5, v), std::invalid_argument);
    EXPECT_THROW(EvalSpline({0, 1}, {1, 2}, {0}, 2, 0.5, v), std::invalid_argument);
    // Two equal x values would give an interval of zero width, which EvalSpline rejects with
    // std::invalid_argument.
    EXPECT_THROW(EvalSpline({0, 0}, {1, 2}, {0, 0}, 2, 0.5, v), std::invalid_argument);
}
