#include "collection/save_file.h"

#include <cstring>
#include <string_view>

#include "platform/file_replace.h"

namespace {

SaveResult fail(const std::string& why) { return {false, why}; }

// A new collection file gets the rights of any file the user creates: the umask decides.
constexpr mode_t kNewCollectionMode = 0666;

}  // namespace

SaveResult save_bytes(const std::string& path, const uint8_t* data, int64_t size) {
    if (path.empty()) return fail("no file name");
    if (size < 0 || (size > 0 && data == nullptr)) return fail("nothing to write");

    // A link to nothing is refused: the file it should stand for is not there to replace.
    const LinkEnd end = follow_links(path);
    if (end.error != 0) return fail(std::string("cannot follow the symbolic link: ") + std::strerror(end.error));

    const std::string_view bytes(reinterpret_cast<const char*>(data), size_t(size));
    const ReplaceResult r = replace_file(end.path, bytes, kNewCollectionMode);
    if (!r.error.empty()) return fail(r.error);  // set whenever the file was not replaced
    return {true, {}};
}

SaveResult save_collection(const CollectionState& s, const std::string& path) {
    if (s.collection_size <= 0) return fail("no collection image to write");
    if (s.collection_buf.size() < size_t(s.collection_size)) return fail("the collection image is incomplete");
    return save_bytes(path, s.collection_buf.data(), s.collection_size);
}
