#pragma once
// File names are bytes; the window holds them as QStrings. One mapping that loses nothing: valid
// UTF-8 is decoded as usual, and every byte that is not part of valid UTF-8 becomes a lone
// surrogate U+DC80..U+DCFF, which no valid UTF-8 can give, and turns back into that byte.

#include <QString>
#include <string>

QString path_from_bytes(const std::string& bytes);
// The inverse of path_from_bytes. A lone surrogate outside U+DC80..U+DCFF (never made by it) is
// written as U+FFFD.
std::string path_bytes(const QString& path);
// The path as shown in captions, menus and messages: each byte that is not UTF-8 as U+FFFD.
QString shown_path(const QString& path);

// Whether the path names a regular file (a link to one counts) or anything at all; a relative
// path is taken against the working folder.
bool is_regular_file(const QString& path);
bool path_exists(const QString& path);
