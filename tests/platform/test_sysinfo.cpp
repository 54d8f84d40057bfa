// What the about box is told of the running system.
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <fstream>
#include <regex>
#include <string>

#include "platform/sysinfo.h"

// Up to three numbers parted by dots are read, a missing one counting as 0. One separator after
// them is dropped and what remains goes to service_pack: "6.1.0-18-amd64" gives 6, 1, 0 and
// "18-amd64". Text that doesn't start with a number stays whole, even its leading dash, and a
// number too large for 32 bits is held at 4294967295.
TEST(SysInfo, KernelReleaseParsing) {
    struct Case {
        const char* release;
        uint32_t major, minor, build;
        const char* rest;
    };
    for (Case c : {
             Case{"6.1.0-18-amd64", 6, 1, 0, "18-amd64"},
             Case{"5.15.0", 5, 15, 0, ""},
             Case{"6.8", 6, 8, 0, ""},
             Case{"4", 4, 0, 0, ""},
             Case{"6.6.31+rpt-rpi-v8", 6, 6, 31, "rpt-rpi-v8"},
             Case{"5.10.102.1-microsoft-standard-WSL2", 5, 10, 102, "1-microsoft-standard-WSL2"},
             Case{"6.9.0-rc3", 6, 9, 0, "rc3"},
             Case{"4.19.0arch1", 4, 19, 0, "arch1"},
             Case{"6.1-", 6, 1, 0, ""},
             Case{"6.", 6, 0, 0, ""},
             Case{"99999999999.1.2", 4294967295u, 1, 2, ""},
             Case{"generic", 0, 0, 0, "generic"},
             Case{"-18", 0, 0, 0, "-18"},
             Case{"", 0, 0, 0, ""},
         }) {
        OsVersionInfo info;
        info.major_version = 77;  // every field is set, whatever it held
        parse_kernel_release(c.release, info);
        EXPECT_EQ(info.major_version, c.major) << c.release;
        EXPECT_EQ(info.minor_version, c.minor) << c.release;
        EXPECT_EQ(info.build_number, c.build) << c.release;
        EXPECT_EQ(info.service_pack, c.rest) << c.release;
    }
}

// What uname(2) and /proc/meminfo say, read here without the code under test.
TEST(SysInfo, TheRunningSystem) {
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    std::smatch m;
    const std::string release = u.release;
    // The second and third number are optional, as a release may be as short as "6.8"; the final
    // .* takes any suffix.
    ASSERT_TRUE(std::regex_match(release, m, std::regex(R"((\d+)(?:\.(\d+))?(?:\.(\d+))?.*)"))) << release;
    OsVersionInfo info = query_os_version();
    EXPECT_EQ(info.platform_id, 2u);
    EXPECT_EQ(info.name, std::string(u.sysname));
    EXPECT_EQ(info.major_version, std::stoul(m[1].str()));
    // A group that took no part in the match has no digits to convert, so it is replaced by 0, as
    // the parser does.
    EXPECT_EQ(info.minor_version, m[2].matched ? std::stoul(m[2].str()) : 0u);
    EXPECT_EQ(info.build_number, m[3].matched ? std::stoul(m[3].str()) : 0u);

    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    uint64_t kb = 0;
    // Stops with the values of the MemTotal line still in the variables. A failed read ends the
    // loop too, which the asserts below catch.
    while (meminfo >> key >> kb >> unit && key != "MemTotal:") {}
    ASSERT_EQ(key, "MemTotal:");
    ASSERT_EQ(unit, "kB");
    // The kB of /proc/meminfo are units of 1024 bytes.
    EXPECT_EQ(total_physical_memory(), kb * 1024);
}
