// The program's fixed texts that the print view and the support tab show.
#pragma once

namespace printview {

inline constexpr char16_t ProductTitle[] = u"ミナモリ";
inline constexpr char16_t VersionText[] = u"V1.7";

// Set by the maker of the program.
inline constexpr char16_t CopyrightLine[] = u"Copyright (C) 2026 Velmora";
inline constexpr char16_t MailAddress[] = u"support@velmora.example";
inline constexpr char16_t HomePageAddress[] = u"https://velmora.example/hoshizora/";
inline constexpr char16_t SupportPageAddress[] = u"https://velmora.example/hoshizora/support/";

} // namespace printview
