/*
 * Gives tests a throwaway folder and whole-file reads and writes. TempDir owns its folder from
 * construction to destruction, so paths from file() are good only while it lives. Failures show
 * differently: read_file throws, write_file returns false, and folder_names returns an empty list.
 */
#include "tests/support/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/quarvel-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests make folders read-only; give them back their rights so everything can go.
    ::chmod(path_.c_str(), 0700);
    // The iterator enters a folder when it is incremented, so the chmod in the body comes before
    // the descent. Symbolic links are left out because chmod would follow them to their target.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closed before the state is tested, so that an error in the last flush also returns false.
    out.close();
    return bool(out);
}

std::vector<uint8_t> read_file(const std::string& path) {
    // Straight into a block of the file's size: the fault tests compare files of several MB
    // hundreds of times.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot read " + path);
    struct stat st {};
    // One byte more than the size, so that the end shows without growing the block.
    std::vector<uint8_t> bytes(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? size_t(st.st_size) + 1 : 65536);
    size_t done = 0;
    while (true) {
        // A read into zero remaining bytes would return 0 and pass for the end of the file. For a
        // 100-byte file the block is 101: the first read takes 100, the second returns 0.
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            throw std::runtime_error("cannot read " + path);
        }
        if (got == 0) break;
        done += size_t(got);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

std::string text_of(const std::string& path) {
    const auto bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> folder_names(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") out.push_back(name);
        }
        ::closedir(d);
    }
    // readdir gives no fixed order.
    std::sort(out.begin(), out.end());
    return out;
}
