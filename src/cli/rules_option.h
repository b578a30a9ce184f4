// The --rules option: which 費目 rules a command applies.
#pragma once

#include "statement/categories.h"

#include <optional>
#include <ostream>
#include <string>

namespace cli {

// `value` is the option's value: a rules file, or "none"; without the option, the settings
// folder's categories.csv when there is one. On a faulty or unreadable file writes the reason
// to `err` and returns false (the command then ends with exit code 2, writing nothing).
bool loadRulesOption(const std::optional<std::u16string>& value, statement::Categorizer& rules,
                     std::ostream& err);

} // namespace cli
