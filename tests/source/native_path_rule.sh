#!/bin/sh
# File names reach std::filesystem::path only through shell::NativePath. A path made from
# UTF-16 text anywhere else converts a Linux name that is no UTF-8 with replacement characters
# (or throws), and opens another file or none.
# Usage: native_path_rule.sh SOURCE_FOLDER
src="${1:?source folder}/src"
found=$(grep -rniE --include='*.cpp' --include='*.h' \
    -e '(filesystem|fs)::path *[({][^;]*(u16|char16_t|qstring)' \
    -e '(filesystem|fs)::path +[a-z_0-9]+ *[({][^;]*(u16|char16_t|qstring)' \
    -e '\.(generic_)?u16string\(\)' \
    -e '(replace_extension|replace_filename|append|concat)\([^)]*u"' \
    "$src" | grep -v "^$src/shell/native_path\.")
if [ -n "$found" ]; then
    echo "A std::filesystem::path made from or turned into UTF-16 text outside shell::NativePath:"
    echo "$found"
    exit 1
fi
echo "no path from UTF-16 text outside shell::NativePath"
