// Prints what Windows' MultiByteToWideChar(932) makes of every single byte and of every lead
// byte followed by any byte, one line each: "XX: UUUU ..." or "XXYY: UUUU ...". The result is
// kept in tests/data/cp932_windows.txt, which the decoder's tests compare against.
#include <windows.h>

#include <cstdio>
#include <string>

static void dump(const std::string& bytes) {
    wchar_t out[8];
    const int n = MultiByteToWideChar(932, 0, bytes.data(), int(bytes.size()), out, 8);
    for (unsigned char b : bytes)
        std::printf("%02X", b);
    std::printf(":");
    for (int i = 0; i < n; ++i)
        std::printf(" %04X", unsigned(out[i]));
    std::printf("\n");
}

int main() {
    for (int b = 0; b < 256; ++b)
        dump(std::string(1, char(b)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0)
            continue;
        for (int trail = 0; trail < 256; ++trail)
            dump(std::string{char(lead), char(trail)});
    }
}
