// The number of processors the program may run on: the processors of its affinity mask,
// limited by the processor quota of its control group (cgroup v2 "cpu.max", cgroup v1
// "cpu.cfs_quota_us" over "cpu.cfs_period_us", the smallest over the group and its
// parents). The machine's count is not it: threads beyond these only wait for each other.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Processors a cgroup v2 "cpu.max" text allows ("150000 100000": 2, a started processor
// counts whole); none for "max" (no limit) or a text that is no quota. A text without its
// period takes the kernel's default period of 100000 µs.
std::optional<int> QuotaFromCpuMax(const std::string& text);
// The same from the cgroup v1 quota and period texts; a quota of -1 is no limit.
std::optional<int> QuotaFromCfs(const std::string& quota, const std::string& period);

// The quota of the process's control groups, from the texts of /proc/self/cgroup and
// /proc/self/mountinfo, reading the limit files of the group and of every parent up to the
// mount point; none when no group limits the processors. root is prepended to the mount
// points (the file system root; a test's folder).
std::optional<int> CgroupProcessorQuota(const std::string& procCgroup, const std::string& mountInfo,
                                        const std::filesystem::path& root = "/");

// Processors in the affinity mask of the calling thread (which threads it starts inherit);
// the machine's count when the mask cannot be read; at least 1.
int AffinityProcessorCount();

// The affinity count limited by the quota of the running process's control groups.
int UsableProcessorCount();
