#pragma once
// Title bytes <-> widget text, through our own Windows-1251 table.

#include <QString>
#include <optional>
#include <string>

#include "collection/cp1251.h"

inline QString from_cp1251(const std::string& bytes) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (unsigned char b : bytes) out.append(QChar(char16_t(cp1251_to_unicode(b))));
    return out;
}

// nullopt when a character has no byte in the code page.
inline std::optional<std::string> to_cp1251(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar c : text) {
        auto b = unicode_to_cp1251(char32_t(c.unicode()));
        if (!b) return std::nullopt;
        out.push_back(char(*b));
    }
    return out;
}
