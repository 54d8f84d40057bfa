// File-name bytes and the window's QStrings: one mapping both ways that loses no byte.

#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "platform/file_names.h"

namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    std::u16string text;   // what the window holds
    std::u16string shown;  // what captions and menus show
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }
};

class FileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNames, BytesAndTextMapBothWays) {
    const NameCase& c = GetParam();
    const QString text = QString::fromStdU16String(c.text);
    EXPECT_EQ(path_from_bytes(c.bytes), text);
    EXPECT_EQ(path_bytes(text), c.bytes);
    EXPECT_EQ(shown_path(text), QString::fromStdU16String(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileNames,
    ::testing::Values(NameCase{"plain", "/levels/a.dat", u"/levels/a.dat", u"/levels/a.dat"},
                      NameCase{"UTF-8 of two and four bytes", "/caf\xC3\xA9 \xF0\x9F\x98\x80.dat",
                               u"/caf\u00E9 \xD83D\xDE00.dat", u"/caf\u00E9 \xD83D\xDE00.dat"},
                      NameCase{"a byte 0xE9 alone", "/caf\xE9.dat", u"/caf\xDCE9.dat", u"/caf\uFFFD.dat"},
                      // These three are no UTF-8; decoded, one would stand for a byte it is not.
                      NameCase{"an over-long slash", "\xC0\xAF", u"\xDCC0\xDCAF", u"\uFFFD\uFFFD"},
                      NameCase{"an encoded surrogate", "\xED\xB3\xA9", u"\xDCED\xDCB3\xDCA9", u"\uFFFD\uFFFD\uFFFD"},
                      NameCase{"past U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80",
                               u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      NameCase{"a sequence cut short", "a\xE2\x82", u"a\xDCE2\xDC82", u"a\uFFFD\uFFFD"}));

}  // namespace
