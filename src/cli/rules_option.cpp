/*
 * Fills `rules` for the --rules option. It is cleared first, so "none" and every failure leave it
 * empty. A named file must exist, a missing default file is no error, and a load error fails
 * either way.
 */
#include "cli/rules_option.h"

#include "shell/category_file.h"
#include "statement/text.h"

namespace cli {

bool loadRulesOption(const std::optional<std::u16string>& value, statement::Categorizer& rules,
                     std::ostream& err) {
    rules = {};
    if (value == u"none")
        return true;
    const shell::NativePath path =
        value ? shell::NativePath::fromText(*value) : shell::categoryRulesPath();
    shell::LoadedRules loaded = shell::loadCategoryRules(path);
    if (value && !loaded.existed) {
        err << "hoshizora-cli: 費目ルールのファイルがありません\n"
            << statement::toUtf8(path.display()) << "\n";
        return false;
    }
    if (!loaded.error.empty()) {
        err << "hoshizora-cli: 費目ルールのファイルが正しくありません\n"
            << statement::toUtf8(path.display()) << "\n"
            << statement::toUtf8(loaded.error) << "\n";
        return false;
    }
    // The loaded rules are moved into the Categorizer.
    rules = statement::Categorizer(std::move(loaded.rules));
    return true;
}

} // namespace cli
