// ZenToHan without Windows: a table of the code points that LCMapStringEx(LCMAP_HALFWIDTH)
// changes, generated from the Unicode data by scripts/gen_zen_to_han.py.
#include "shell/zen_to_han.h"

#include "statement/text.h"

#include <algorithm>
#include <iterator>

namespace shell {

namespace {

struct Entry {
    char16_t from;
    char16_t first;
    char16_t second; // 0 when the result is one unit
};

constexpr Entry Table[] = {
#include "zen_to_han_table.inc"
};

static_assert(std::is_sorted(std::begin(Table), std::end(Table),
                             [](const Entry& a, const Entry& b) { return a.from < b.from; }));

} // namespace

std::u16string ZenToHan(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        // The Windows call copies a NUL through, and its caller reads up to the first one.
        if (c == u'\0')
            break;
        const Entry* entry =
            std::lower_bound(std::begin(Table), std::end(Table), c,
                             [](const Entry& e, char16_t v) { return e.from < v; });
        if (entry == std::end(Table) || entry->from != c) {
            out.push_back(c);
            continue;
        }
        out.push_back(entry->first);
        if (entry->second != 0)
            out.push_back(entry->second);
    }
    return std::u16string(statement::trim(out));
}

} // namespace shell
