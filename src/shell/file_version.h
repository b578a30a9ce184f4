// The version a program file carries: on Windows its version resource, on Linux the one the
// build stamps into the executable.
#pragma once

#include "shell/native_path.h"

#include <string>

namespace shell {

// The file version (not the product version) as "major.minor.build.revision", for example
// "1.7.9179.13034"; empty when the file carries none or cannot be read.
std::u16string GetFileVersionText(const NativePath& path);

// The four 16-bit parts as text.
std::u16string fileVersionText(unsigned mostSignificant, unsigned leastSignificant);

} // namespace shell
