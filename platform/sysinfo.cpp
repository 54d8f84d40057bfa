#include "platform/sysinfo.h"

#include <cstdio>
#include <cstring>

#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace {

// Reads decimal digits at s[pos]; false when there are none. Stops growing at the 32-bit limit.
bool take_number(const std::string& s, size_t& pos, uint32_t& out) {
    size_t start = pos;
    uint64_t n = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        n = n * 10 + uint64_t(s[pos] - '0');
        if (n > UINT32_MAX) n = UINT32_MAX;
        ++pos;
    }
    out = uint32_t(n);
    return pos > start;
}

}  // namespace

void parse_kernel_release(const std::string& release, OsVersionInfo& info) {
    info.major_version = info.minor_version = info.build_number = 0;
    uint32_t* parts[] = {&info.major_version, &info.minor_version, &info.build_number};
    size_t pos = 0;
    for (size_t i = 0; i < 3; ++i) {
        size_t at = pos;
        if (i > 0) {
            if (pos >= release.size() || release[pos] != '.') break;
            ++at;
        }
        size_t after = at;
        uint32_t n = 0;
        if (!take_number(release, after, n)) break;
        *parts[i] = n;
        pos = after;
    }
    // One separator between the numbers and the rest is not part of the text.
    if (pos > 0 && pos < release.size() && std::strchr("-.+_~", release[pos]) && release[pos] != '\0') ++pos;
    info.service_pack = release.substr(pos);
}

OsVersionInfo query_os_version() {
    OsVersionInfo info;
    utsname u{};
    if (uname(&u) != 0) return info;  // all zero and empty, as when the system cannot tell
    info.platform_id = 2;
    info.name = u.sysname;
    parse_kernel_release(u.release, info);
    return info;
}

uint64_t total_physical_memory() {
    struct sysinfo si {};
    if (sysinfo(&si) == 0 && si.totalram > 0) {
        uint64_t unit = si.mem_unit ? si.mem_unit : 1;
        return uint64_t(si.totalram) * unit;
    }
    // The same figure as the kernel prints it, in kB.
    uint64_t total = 0;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long long kb = 0;
            if (std::sscanf(line, "MemTotal: %llu kB", &kb) == 1) {
                total = uint64_t(kb) * 1024;
                break;
            }
        }
        std::fclose(f);
    }
    return total;
}
