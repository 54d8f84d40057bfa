#pragma once
// Replacing a file whole without ever losing the file it replaces: the new bytes go to a copy
// beside it, flushed to disk, then renamed over it. Used by every writer of a file the user keeps
// (collections, the settings store).

#include <sys/types.h>

#include <string>
#include <string_view>

// "." for a bare name, "/" for a file at the root.
std::string folder_of(const std::string& path);
std::string name_of(const std::string& path);

// Where a name leads through its symbolic links (a dotfiles checkout), so that the link stays and
// the file it points to is the one replaced. error: 0, or why the end of a chain of links cannot
// be reached (ENOENT: the link points to nothing yet; ELOOP: too many links).
struct LinkEnd {
    std::string path;
    int error = 0;
};
LinkEnd follow_links(const std::string& path);

// replaced: the new bytes stand under the name. error: why not, or (replaced) why the rename
// could not be flushed to disk; empty when all went well.
struct ReplaceResult {
    bool replaced = false;
    std::string error;
};

// Replaces the regular file at target (a missing one is made; no link is followed here) with
// bytes. The old file keeps its permission bits; a new one gets new_file_mode less the umask.
// A file the user may not write is refused; so is a folder that allows no new file beside it.
// Any failure before the rename leaves the old file as it was and no copy behind.
ReplaceResult replace_file(const std::string& target, std::string_view bytes, mode_t new_file_mode);

// Whether name (in the folder of a file named file_name) is a copy replace_file makes for it:
// ".<file_name>.save-" and six letters or digits. Only a killed writer leaves one behind.
bool is_replacement_copy(std::string_view file_name, std::string_view name);
