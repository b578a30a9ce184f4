#include "shell/shell_open.h"

namespace shell {

namespace {

// Set and read on the thread that opens (the GUI thread); each opening copies it.
LateOpenFailureHandler& handlerSlot() {
    static LateOpenFailureHandler handler;
    return handler;
}

} // namespace

std::u16string shellExecuteCodeText(int code) {
    switch (code) {
    case 0:
        return u"メモリまたはリソースが不足しています";
    case 2: // ERROR_FILE_NOT_FOUND
        return u"指定されたファイルが見つかりません";
    case 3: // ERROR_PATH_NOT_FOUND
        return u"指定されたパスが見つかりません";
    case 5: // SE_ERR_ACCESSDENIED
        return u"アクセスが拒否されました";
    case 8: // SE_ERR_OOM
        return u"メモリが不足しています";
    case 11: // ERROR_BAD_FORMAT
        return u"実行ファイルの形式が正しくありません";
    case 26: // SE_ERR_SHARE
        return u"共有違反が発生しました";
    case 27: // SE_ERR_ASSOCINCOMPLETE
        return u"ファイルの関連付けが不完全か、正しくありません";
    case 28: // SE_ERR_DDETIMEOUT
        return u"DDE の要求が時間内に終わりませんでした";
    case 29: // SE_ERR_DDEFAIL
        return u"DDE の処理に失敗しました";
    case 30: // SE_ERR_DDEBUSY
        return u"ほかの DDE の処理中のため、DDE の処理ができませんでした";
    case 31: // SE_ERR_NOASSOC
        return u"この種類のファイルを開くアプリが登録されていません";
    case 32: // SE_ERR_DLLNOTFOUND
        return u"指定された DLL が見つかりません";
    default:
        return {};
    }
}

void setLateOpenFailureHandler(LateOpenFailureHandler handler) {
    handlerSlot() = std::move(handler);
}

const LateOpenFailureHandler& lateOpenFailureHandler() {
    return handlerSlot();
}

} // namespace shell
