#pragma once
// What the about box tells of the running system.

#include <cstdint>
#include <string>

struct OsVersionInfo {
    uint32_t platform_id = 0;  // 2 for a system of the NT family's kind; this one reports its kernel
    uint32_t major_version = 0;
    uint32_t minor_version = 0;
    uint32_t build_number = 0;
    std::string service_pack;  // service-pack text; here the kernel's release suffix
    std::string name;          // the running system's own name, e.g. "Linux"
};

OsVersionInfo query_os_version();
// Major, minor and build from a kernel release such as "6.1.0-18-amd64", and the rest after the
// numbers as the service-pack text ("18-amd64"). Missing numbers are 0.
void parse_kernel_release(const std::string& release, OsVersionInfo& info);
// Total physical memory in bytes, 64-bit.
uint64_t total_physical_memory();
