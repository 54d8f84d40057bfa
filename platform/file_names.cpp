/*
 * Converts file names between raw bytes and QString. path_from_bytes turns each byte outside valid
 * UTF-8 into a lone low surrogate, and path_bytes undoes that, also for the two stat checks, so
 * that the system gets the bytes of the name. shown_path is for display only: its U+FFFD cannot be
 * turned back into the byte.
 */
#include "platform/file_names.h"

#include <sys/stat.h>

#include <cstdint>

#include "platform/utf8.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte, for bytes 0x80..0xFF
constexpr char32_t kReplacement = 0xFFFD;

bool is_escape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

}  // namespace

QString path_from_bytes(const std::string& bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const size_t length = utf8_sequence(bytes, i, code);
        if (length == 0) {
            // Byte 0xFF becomes U+DCFF; only this one byte is consumed, so decoding resumes at the
            // next.
            out += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves s = 0xF600, which gives the pair D83D DE00.
            const char32_t s = code - 0x10000;
            out += QChar(char16_t(0xD800 + (s >> 10)));
            out += QChar(char16_t(0xDC00 + (s & 0x3FF)));
        } else {
            out += QChar(char16_t(code));
        }
        i += length;
    }
    return out;
}

std::string path_bytes(const QString& path) {
    std::string out;
    out.reserve(size_t(path.size()));
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        // A pair is consumed whole: its low half may lie in U+DC80..U+DCFF and would be taken for
        // an escaped byte on its own.
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
            append_utf8(out, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
            ++i;
        } else if (is_escape(c)) {
            out += char(c - kEscapeBase);
        } else if (QChar::isSurrogate(c)) {
            append_utf8(out, kReplacement);
        } else {
            append_utf8(out, c);
        }
    }
    return out;
}

QString shown_path(const QString& path) {
    QString out = path;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < out.size() && QChar::isLowSurrogate(out[i + 1].unicode()))
            ++i;  // a pair: a character beyond the first plane
        else if (QChar::isSurrogate(c))
            out[i] = QChar(char16_t(kReplacement));
    }
    return out;
}

bool is_regular_file(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(path_bytes(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool path_exists(const QString& path) {
    struct stat st {};
    // stat follows links, so a link that points to nothing counts as absent.
    return !path.isEmpty() && ::stat(path_bytes(path).c_str(), &st) == 0;
}
