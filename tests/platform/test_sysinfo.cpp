// What the about box is told of the running system.
#include <gtest/gtest.h>

#include "platform/sysinfo.h"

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
        info.MajorVersion = 77;  // every field is set, whatever it held
        ParseKernelRelease(c.release, info);
        EXPECT_EQ(info.MajorVersion, c.major) << c.release;
        EXPECT_EQ(info.MinorVersion, c.minor) << c.release;
        EXPECT_EQ(info.BuildNumber, c.build) << c.release;
        EXPECT_EQ(info.CSDVersion, c.rest) << c.release;
    }
}

TEST(SysInfo, TheRunningSystem) {
    OsVersionInfo info = QueryOsVersion();
    EXPECT_EQ(info.PlatformId, 2u);
    EXPECT_FALSE(info.Name.empty());
    EXPECT_GT(info.MajorVersion, 0u);
    uint64_t bytes = TotalPhysicalMemory();
    EXPECT_GT(bytes, 16ull * 1024 * 1024);
    EXPECT_EQ(bytes % 1024, 0u);
}
