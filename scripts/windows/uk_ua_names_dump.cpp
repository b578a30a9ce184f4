// Prints the full month and day names of the Ukrainian locale (LCID 1058, uk-UA) as Windows'
// GetLocaleInfoW gives them, one line each: "SMONTHNAME1: UUUU ..." and "SDAYNAME1: UUUU ...".
// The result is kept in tests/data/uk_ua_names_windows.txt, which the Ukraine clock's tests
// compare the program's own table against.
#include <windows.h>

#include <cstdio>

static void dump(const char* name, LCTYPE type) {
    wchar_t out[80];
    const int n = GetLocaleInfoW(1058, type, out, 80);
    std::printf("%s:", name);
    for (int i = 0; i + 1 < n; ++i) // n counts the terminating NUL
        std::printf(" %04X", unsigned(out[i]));
    std::printf("\n");
}

int main() {
    char name[32];
    for (int i = 0; i < 12; ++i) {
        std::snprintf(name, sizeof name, "SMONTHNAME%d", i + 1);
        dump(name, LOCALE_SMONTHNAME1 + i);
    }
    // Windows numbers the days from Monday (SDAYNAME1) to Sunday (SDAYNAME7).
    for (int i = 0; i < 7; ++i) {
        std::snprintf(name, sizeof name, "SDAYNAME%d", i + 1);
        dump(name, LOCALE_SDAYNAME1 + i);
    }
}
