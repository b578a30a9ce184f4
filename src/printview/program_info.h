// The program's fixed texts that the print view and the support tab show.
#pragma once

namespace printview {

inline constexpr char16_t ProductTitle[] = u"ミナモリ";
inline constexpr char16_t VersionText[] = u"V1.7";

// Set by the maker of the program.
inline constexpr char16_t CopyrightLine[] = u"Copyright (C) 2026 Velmora";
inline constexpr char16_t HomePageAddress[] = u"https://velmora.example/hoshizora/";
// The support and donation page.
inline constexpr char16_t SupportPageAddress[] =
    u"https://www.velmora.example/software/index3.html";
inline constexpr char16_t SupportMailAddress[] = u"support@velmora.example";

} // namespace printview
