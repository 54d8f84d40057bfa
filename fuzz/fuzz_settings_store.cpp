// The settings file reader on arbitrary bytes: never crashes or hangs, and whatever it accepts
// survives a write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry_text.h"

static void check(bool ok) {
    if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = RegistryDocument::parse(text);
    if (!doc) return 0;
    std::string once = doc->serialize();
    auto again = RegistryDocument::parse(once);
    check(again.has_value());
    check(again->serialize() == once);
    check(again->keys.size() == doc->keys.size());
    for (size_t k = 0; k < doc->keys.size(); ++k) {
        const auto& a = doc->keys[k].values;
        const auto& b = again->keys[k].values;
        check(a.size() == b.size());
        for (size_t v = 0; v < a.size(); ++v) {
            check(a[v].type == b[v].type);
            check(a[v].text == b[v].text);
            check(a[v].dword == b[v].dword);
        }
    }
    return 0;
}
