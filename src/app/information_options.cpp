#include "app/information_options.h"

#include "build_version.h"

#include <cstdio>
#include <cstring>

namespace app {

namespace {

constexpr char Help[] =
    "使い方: hoshizora [ファイル.csv]\n"
    "ミナモリ: ゆうちょ銀行の入出金明細 CSV ファイルを表示するウィンドウ プログラムです。\n"
    "\n"
    "  ファイル.csv  開く明細ファイル (そのファイルへのショートカットでもよい)。\n"
    "  --help        この説明を表示して終了します\n"
    "  --version     バージョンを表示して終了します\n"
    "\n"
    "ファイル マネージャーの「このアプリケーションで開く」や、ウィンドウへのドロップでも開けます。\n"
    "表をテキストで得るには hoshizora-cli --help を、詳しくは man hoshizora をご覧ください。\n";

} // namespace

std::optional<int> answerInformationRequest(int argc, char** argv) {
    if (argc != 2)
        return std::nullopt;
    const char* text = nullptr;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        text = Help;
    else if (std::strcmp(argv[1], "--version") == 0)
        // The product's version, as the package and the installer name it, then the build's
        // stamp, as the version box shows it.
        text = "ミナモリ (hoshizora) " HOSHIZORA_VERSION " (" HOSHIZORA_FILE_VERSION_TEXT ")\n";
    if (!text)
        return std::nullopt;
    const bool written = std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

} // namespace app
