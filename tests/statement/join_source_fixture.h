// A decoded statement as one input of a join, for tests that write their statements as text:
// its bytes are its UTF-8 form, read as the join reads a file's bytes.
#pragma once

#include "statement/join.h"
#include "statement/text.h"

#include <string>
#include <string_view>

namespace fixture {

inline statement::JoinSource joinSourceOf(std::u16string name, std::u16string_view text) {
    std::string pending; // the start of a sequence cut at the end of a piece
    const statement::JoinDecoder decode = [&pending](std::string_view piece, bool last,
                                                     std::u16string& out) {
        pending.append(piece);
        std::size_t whole = pending.size();
        if (!last) {
            std::size_t lead = whole;
            while (lead > 0 && whole - lead < 4 &&
                   (static_cast<unsigned char>(pending[lead - 1]) & 0xC0) == 0x80)
                --lead;
            if (lead > 0) {
                const auto byte = static_cast<unsigned char>(pending[lead - 1]);
                const std::size_t length = byte >= 0xF0   ? 4
                                           : byte >= 0xE0 ? 3
                                           : byte >= 0xC0 ? 2
                                                          : 1;
                if (whole - (lead - 1) < length)
                    whole = lead - 1;
            }
        }
        out += statement::fromUtf8(std::string_view(pending).substr(0, whole));
        pending.erase(0, whole);
    };
    return statement::readJoinSourceBytes(std::move(name), statement::toUtf8(text), decode,
                                          nullptr);
}

} // namespace fixture
