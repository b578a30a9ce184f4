// The 費目 rules file, categories.csv beside the settings file.
#pragma once

#include "shell/native_path.h"
#include "statement/categories.h"

#include <optional>
#include <string>

namespace shell {

inline constexpr char16_t CategoryRulesFileName[] = u"categories.csv";

// categories.csv in the window program's settings folder, beside hoshizora.ini; the same for
// the command line, whose own name differs.
NativePath categoryRulesPath();

struct LoadedRules {
    statement::CategoryRules rules;
    // Why the file gives no rules: unreadable or a faulty line; empty when it was read (or
    // is missing, which is no fault: the user has made no rules yet).
    std::u16string error;
    bool existed = false;
};

// Reads a rules file in UTF-8 (with or without a byte-order mark) or, when its bytes are not
// UTF-8, the ANSI code page, as a spreadsheet on Japanese Windows saves it.
LoadedRules loadCategoryRules(const NativePath& path);

// Writes UTF-8 with a byte-order mark and CR LF, so that a spreadsheet on Japanese Windows
// opens it as it is; atomically, creating the folder when needed. False when it cannot.
bool saveCategoryRules(const NativePath& path, const statement::CategoryRules& rules);

} // namespace shell
