#pragma once
// What the about box tells of the running system.

#include <cstdint>
#include <string>

struct OsVersionInfo {
    uint32_t PlatformId = 0;     // 2 for a system of the NT family's kind; this one reports its kernel
    uint32_t MajorVersion = 0;
    uint32_t MinorVersion = 0;
    uint32_t BuildNumber = 0;
    std::string CSDVersion;      // service-pack text; here the kernel's release suffix
    std::string Name;            // the running system's own name, e.g. "Linux"
};

OsVersionInfo QueryOsVersion();
// Major, minor and build from a kernel release such as "6.1.0-18-amd64", and the rest after the
// numbers as the service-pack text ("18-amd64"). Missing numbers are 0.
void ParseKernelRelease(const std::string& release, OsVersionInfo& info);
// Total physical memory in bytes, 64-bit.
uint64_t TotalPhysicalMemory();
