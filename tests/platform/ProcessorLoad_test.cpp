/*
 * Tests turning two readings of /proc/stat into a load fraction for each processor, taking the
 * highest load as a percent and formatting it with a chosen decimal separator. It also tests
 * reading the processor name from /proc/cpuinfo. The sampler gets each reading from the function
 * it is given and compares it with the reading before.
 */
#include "platform/ProcessorLoad.h"

#include <gtest/gtest.h>

namespace {
// Two processors. Between the readings cpu0 spends 60 user + 15 system of 200 jiffies
// (idle 120, iowait 5): 37.5 %; cpu1 spends 20 of 190: 10.5 %. Guest columns are part
// of user time already and must not count twice.
const char* const kStatBefore = "cpu  100 0 100 800 0 0 0 0 0 0\n"
                                "cpu0 50 0 50 400 0 0 0 0 0 0\n"
                                "cpu1 50 0 50 400 0 0 0 0 0 0\n"
                                "intr 12345 0 0\n";
// For cpu0 the differences are user 60, system 15, idle 120 and iowait 5. That makes 200 in total,
// while the guest's 40 is left out, and 75 busy, giving 37.5 %.
const char* const kStatAfter = "cpu  170 0 125 1090 5 0 0 0 0 0\n"
                               "cpu0 110 0 65 520 5 0 0 0 40 0\n"
                               "cpu1 60 0 60 570 0 0 0 0 0 0\n"
                               "ctxt 999\n";
} // namespace

TEST(ProcessorLoad, LoadsOfEachProcessorFromTwoReadings) {
    auto loads = ProcessorLoads(ParseProcStat(kStatBefore), ParseProcStat(kStatAfter));
    ASSERT_EQ(loads.size(), 2u);
    // ProcessorLoads returns fractions, and MaxLoadPercent scales the highest one to a percent.
    EXPECT_DOUBLE_EQ(loads[0], 75.0 / 200.0);
    EXPECT_DOUBLE_EQ(loads[1], 20.0 / 190.0);
    EXPECT_DOUBLE_EQ(MaxLoadPercent(loads), 37.5);
}

TEST(ProcessorLoad, SamplerComparesWithThePreviousReading) {
    const char* readings[] = {kStatBefore, kStatAfter, kStatAfter};
    int next = 0;
    // Each call takes the next reading in order. The first sample already reports the first two
    // readings, and the second compares two identical readings.
    TProcessorLoad sampler([&] { return std::string(readings[next++]); });
    EXPECT_EQ(FormatProcessorLoad(MaxLoadPercent(sampler.Sample()), '.'), "CPU:  37.5 %");
    // No time passed since the last reading: no load.
    EXPECT_EQ(FormatProcessorLoad(MaxLoadPercent(sampler.Sample()), '.'), "CPU:   0.0 %");
}

TEST(ProcessorLoad, ValuesOutsideZeroToHundredShowAsZero) {
    struct Case {
        std::vector<double> loads;
        double percent;
    } cases[] = {{{}, 0.0}, {{0.2, 0.9}, 90.0}, {{1.0}, 100.0}, {{1.2}, 0.0}, {{-0.1}, 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MaxLoadPercent(c.loads), c.percent);
}

TEST(ProcessorLoad, TextHasFiveCharactersOneDecimalAndTheSeparator) {
    // The number is right-aligned in five characters with one decimal, so 3.04 becomes "  3.0".
    EXPECT_EQ(FormatProcessorLoad(37.5, '.'), "CPU:  37.5 %");
    EXPECT_EQ(FormatProcessorLoad(37.5, ','), "CPU:  37,5 %");
    EXPECT_EQ(FormatProcessorLoad(100.0, '.'), "CPU: 100.0 %");
    EXPECT_EQ(FormatProcessorLoad(3.04, '.'), "CPU:   3.0 %");
}

// Here cpu0's counters go down, which gives a load of 0, and cpu1 has no later reading, so only
// one load comes back.
TEST(ProcessorLoad, MissingOrShrinkingCountersGiveZero) {
    auto before = ParseProcStat("cpu0 100 0 0 100\ncpu1 10 0 0 10\n");
    auto after = ParseProcStat("cpu0 50 0 0 50\n");
    auto loads = ProcessorLoads(before, after);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0], 0.0);
    // A cpu line with too few columns yields no processors at all.
    EXPECT_TRUE(ParseProcStat("garbage\ncpu0 1 2\n").empty());
}

TEST(ProcessorLoad, ProcessorNameFromCpuInfo) {
    // The first "model name" line wins, and text without one gives an empty name.
    EXPECT_EQ(ProcessorNameFromCpuInfo("processor\t: 0\nvendor_id\t: GenuineIntel\n"
                                       "model name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
                                       "model name\t: second\n"),
              "Intel(R) Xeon(R) CPU @ 2.20GHz");
    EXPECT_EQ(ProcessorNameFromCpuInfo("processor : 0\n"), "");
}
