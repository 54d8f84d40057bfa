#include "platform/file_names.h"

#include <cstdint>

#include <sys/stat.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte, for bytes 0x80..0xFF
constexpr char32_t kReplacement = 0xFFFD;

bool is_escape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The length of the valid UTF-8 sequence at bytes[i] and its code point; 0 when there is none.
size_t utf8_sequence(const std::string& bytes, size_t i, char32_t& code) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = at(i);
    size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = at(i + k);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // Over-long forms, encoded surrogates and code points past U+10FFFF are no UTF-8.
    if (code < min || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

void put_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

QString path_from_bytes(const std::string& bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        char32_t code = 0;
        const size_t length = utf8_sequence(bytes, i, code);
        if (length == 0) {
            out += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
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
        if (QChar::isHighSurrogate(c) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
            put_utf8(out, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
            ++i;
        } else if (is_escape(c)) {
            out += char(c - kEscapeBase);
        } else if (QChar::isSurrogate(c)) {
            put_utf8(out, kReplacement);
        } else {
            put_utf8(out, c);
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
    return !path.isEmpty() && ::stat(path_bytes(path).c_str(), &st) == 0;
}
