/*
 * Locates, reads and writes the category rules file. Loading reads at most RulesFileLimit bytes,
 * picks UTF-8 or the ANSI code page from the bytes, then parses them. Saving writes UTF-8 behind a
 * byte-order mark, which is how loading recognizes the encoding again.
 */
#include "shell/category_file.h"

#include "settings/window_settings.h"
#include "shell/codec.h"
#include "shell/file_reader.h"
#include "shell/files.h"
#include "statement/text.h"

namespace shell {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

// Rules are a few hundred lines; a file far beyond that is not one.
constexpr std::size_t RulesFileLimit = 16 * 1024 * 1024;

} // namespace

NativePath categoryRulesPath() {
    return configurationFolder() / settings::SettingsFolderName / u"hoshizora" /
           CategoryRulesFileName;
}

LoadedRules loadCategoryRules(const NativePath& path) {
    LoadedRules loaded;
    std::string bytes;
    // A missing file returns before existed is set, so the caller sees no error and no rules.
    const FileRead read = readFileBytes(path, bytes, RulesFileLimit);
    if (read.kind == FileRead::Kind::Missing)
        return loaded;
    loaded.existed = true;
    if (read.kind == FileRead::Kind::TooLarge) {
        loaded.error = u"費目ルールのファイルが大きすぎます";
        return loaded;
    }
    if (!read.ok()) {
        loaded.error = u"費目ルールのファイルを読み込めません";
        return loaded;
    }
    std::u16string text;
    // With a byte-order mark the bytes are UTF-8 and the mark is dropped; without one, only bytes
    // holding non-ASCII UTF-8 go to the UTF-8 decoder.
    if (std::string_view(bytes).starts_with(Utf8Bom))
        text = statement::fromUtf8(std::string_view(bytes).substr(Utf8Bom.size()));
    // ASCII alone reads the same either way.
    else if (statement::isUtf8BeyondAscii(bytes, true))
        text = statement::fromUtf8(bytes);
    else
        text = decodeAnsi(bytes);
    statement::RulesParse parsed = statement::parseCategoryRules(text);
    // One faulty line discards every rule: loaded.rules stays empty and only the error is set.
    if (parsed.error) {
        loaded.error = statement::describeRulesError(*parsed.error);
        return loaded;
    }
    loaded.rules = std::move(parsed.rules);
    return loaded;
}

bool saveCategoryRules(const NativePath& path, const statement::CategoryRules& rules) {
    std::string bytes(Utf8Bom);
    statement::appendUtf8(bytes, statement::categoryRulesText(rules));
    // The folder is created first; the result reports only the atomic write.
    createFolderOf(path);
    return writeFileAtomically(path, bytes);
}

} // namespace shell
