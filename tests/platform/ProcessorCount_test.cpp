// The processors the program may run on: the quota texts of cgroup v2 and v1, the quota of
// a process's control groups found through /proc/self/cgroup and mountinfo in a folder
// laid out like /sys/fs/cgroup, and the affinity mask of the calling thread.
#include "platform/ProcessorCount.h"

#include "support/AffinityScope.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace fs = std::filesystem;

// The processor count is the quota over the period, rounded up: 150000/100000 = 1.5 gives 2, and
// 200000/50000 gives 4. "max" means no limit, and a lone quota uses a period of 100000. A zero or
// negative quota, a zero period, a fraction or an extra field gives no value.
TEST(ProcessorCount, CpuMaxTexts) {
    struct TPripad {
        const char* Text;
        std::optional<int> Procesory;
    } pripady[] = {
        {"max 100000\n", std::nullopt},
        {"max\n", std::nullopt},
        {"400000 100000\n", 4},
        {"150000 100000\n", 2}, // a started processor counts whole
        {"100000 100000", 1},
        {"50000 100000\n", 1},
        {"  250000   100000  \n", 3},
        {"300000\n", 3}, // the kernel's default period
        {"200000 50000\n", 4},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"abc 100000", std::nullopt},
        {"1.5 1", std::nullopt},
        {"0 100000", std::nullopt},
        {"-1 100000", std::nullopt},
        {"200000 0", std::nullopt},
        {"200000 100000 7", std::nullopt},
    };
    // The text is quoted in the failure message so that empty and whitespace cases are visible.
    for (const TPripad& p : pripady)
        EXPECT_EQ(QuotaFromCpuMax(p.Text), p.Procesory) << '"' << p.Text << '"';
}

// In cgroup v1 the quota and the period come from two separate texts. A quota of -1 means
// unlimited, 250000/100000 rounds up to 3, and the v2 word "max" is refused.
TEST(ProcessorCount, CfsQuotaTexts) {
    struct TPripad {
        const char* Kvota;
        const char* Perioda;
        std::optional<int> Procesory;
    } pripady[] = {
        {"-1\n", "100000\n", std::nullopt},
        {"200000\n", "100000\n", 2},
        {"250000", "100000", 3},
        {"50000\n", "100000\n", 1},
        {"", "100000\n", std::nullopt},
        {"200000\n", "", std::nullopt},
        {"200000\n", "0\n", std::nullopt},
        {"max", "100000", std::nullopt},
    };
    for (const TPripad& p : pripady)
        EXPECT_EQ(QuotaFromCfs(p.Kvota, p.Perioda), p.Procesory) << p.Kvota << " / " << p.Perioda;
}

namespace {

// Parent folders are created first, so a case can name files deep inside a cgroup tree.
void Zapis(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The hierarchies of this kind of machine: v1 controllers each on their own mount, the v2
// one under "unified" (hybrid), plus a v2-only host.
const char* const kHybrid =
    "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "33 32 0:30 / /sys/fs/cgroup/cpu,cpuacct rw,relatime shared:9 - cgroup cgroup rw,cpu,cpuacct\n"
    "35 32 0:32 / /sys/fs/cgroup/cpuset rw,relatime - cgroup cgroup rw,cpuset\n"
    "42 32 0:39 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
// Each mountinfo line holds the mount id, the parent id, the device, the root inside the
// filesystem, the mount point and the options, then "-", the filesystem type and the source.
const char* const kJenV2 = "30 23 0:26 / /sys/fs/cgroup rw,nosuid shared:4 - cgroup2 cgroup2 rw\n";

} // namespace

// The cases expect the tightest limit found along the group and its parents. For a/b at 6 and a at
// 2 the answer is 2. In a hybrid, an unlimited v1 group still lets the v2 group under "unified"
// set 3. A mount whose root is the group itself is read at the mount point, and "\040" in a mount
// point is a blank.
TEST(ProcessorCount, QuotaOfTheProcessGroupsAndTheirParents) {
    struct TSoubor {
        const char* Cesta;
        const char* Text;
    };
    struct TPripad {
        const char* Nazev;
        const char* MountInfo;
        const char* Cgroup;
        std::vector<TSoubor> Soubory;
        std::optional<int> Procesory;
    } pripady[] = {
        {"v2 group limited",
         kJenV2,
         "0::/user.slice/app\n",
         {{"sys/fs/cgroup/user.slice/app/cpu.max", "250000 100000\n"},
          {"sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
         3},
        {"v2 parent limits more than the group",
         kJenV2,
         "0::/a/b\n",
         {{"sys/fs/cgroup/a/b/cpu.max", "600000 100000\n"},
          {"sys/fs/cgroup/a/cpu.max", "200000 100000\n"}},
         2},
        {"v2 without limits",
         kJenV2,
         "0::/a\n",
         {{"sys/fs/cgroup/a/cpu.max", "max 100000\n"}},
         std::nullopt},
        {"v2 namespace root", kJenV2, "0::/\n", {{"sys/fs/cgroup/cpu.max", "100000 100000\n"}}, 1},
        {"v1 quota",
         kHybrid,
         "4:memory:/x\n3:cpu,cpuacct:/docker/c1\n0::/\n",
         {{"sys/fs/cgroup/cpu,cpuacct/docker/c1/cpu.cfs_quota_us", "150000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/docker/c1/cpu.cfs_period_us", "100000\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
         2},
        {"v1 unlimited, the v2 group of a hybrid limits",
         kHybrid,
         "3:cpu,cpuacct:/\n0::/job\n",
         {{"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
          {"sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"},
          {"sys/fs/cgroup/unified/job/cpu.max", "300000 100000\n"}},
         3},
        {"mount root standing for the group",
         "50 40 0:30 /docker/c2 /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n",
         "2:cpu:/docker/c2\n",
         {{"sys/fs/cgroup/cpu/cpu.cfs_quota_us", "400000\n"},
          {"sys/fs/cgroup/cpu/cpu.cfs_period_us", "100000\n"}},
         4},
        {"escaped blank in the mount point",
         "30 23 0:26 / /sys/fs/c\\040g rw - cgroup2 cgroup2 rw\n",
         "0::/a\n",
         {{"sys/fs/c g/a/cpu.max", "200000 100000\n"}},
         2},
        {"no cgroup files", kJenV2, "0::/a\n", {}, std::nullopt},
        {"no mounts",
         "",
         "0::/a\n",
         {{"sys/fs/cgroup/a/cpu.max", "100000 100000\n"}},
         std::nullopt},
        {"garbage", "x\n- -\n", "::\nabc\n", {}, std::nullopt},
    };
    for (const TPripad& p : pripady) {
        SCOPED_TRACE(p.Nazev);
        // Mount points are looked up beneath this folder, which is why the case paths have no
        // leading slash.
        TTempFolder koren("cgroup");
        for (const TSoubor& s : p.Soubory)
            Zapis(koren.Path() / s.Cesta, s.Text);
        // The cgroup text lists hierarchy id, controllers and group path per line. Lines for other
        // controllers, such as memory, do not affect the result.
        EXPECT_EQ(CgroupProcessorQuota(p.Cgroup, p.MountInfo, koren.Path()), p.Procesory);
    }
}

TEST(ProcessorCount, AffinityMaskOfTheCallingThreadIsHonoured) {
    TAffinityScope afinita;
    // Original() serves as the number of processors the thread may use at the start, so it must be
    // at least one.
    ASSERT_GE(afinita.Original(), 1);
    EXPECT_EQ(AffinityProcessorCount(), afinita.Original());
    for (int n : {1, 2}) {
        // When First(n) fails, that count is skipped rather than failed.
        if (!afinita.First(n))
            continue; // a machine with a single processor
        EXPECT_EQ(AffinityProcessorCount(), n);
        // The usable count is checked only to lie between 1 and n, since other limits may lower it
        // below the mask.
        EXPECT_LE(UsableProcessorCount(), n);
        EXPECT_GE(UsableProcessorCount(), 1);
    }
}
