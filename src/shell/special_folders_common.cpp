#include "shell/special_folders.h"

#include "statement/text.h"

namespace shell {

std::u16string hresultDecimal(long hresult) {
    // An HRESULT is a 32-bit value; one with the high bit set prints with a minus sign.
    return statement::toDecimal(static_cast<std::int32_t>(static_cast<std::uint32_t>(hresult)));
}

} // namespace shell
