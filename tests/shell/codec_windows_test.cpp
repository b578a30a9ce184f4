// The decoder against a recording of MultiByteToWideChar(932) made by
// scripts/windows/record-cp932.sh (this one under Wine; run on Windows it records Windows'
// table): every single byte, and every lead byte with any byte after it.
#include "shell/codec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

TEST(Cp932AsRecordedOnWindows, EveryOneAndTwoByteInputDecodesTheSame) {
    std::ifstream in(HOSHIZORA_TEST_DATA "/cp932_windows.txt");
    ASSERT_TRUE(in) << "missing recording";
    std::string line;
    int lines = 0, mismatches = 0;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        std::string bytes;
        for (std::size_t i = 0; i < colon; i += 2)
            bytes.push_back(static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16)));
        std::u16string expected;
        std::istringstream units(line.substr(colon + 1));
        std::string unit;
        while (units >> unit)
            expected.push_back(static_cast<char16_t>(std::stoi(unit, nullptr, 16)));
        const std::u16string got = shell::decodeAnsi(bytes);
        if (got != expected && ++mismatches <= 10)
            ADD_FAILURE() << "bytes " << line.substr(0, colon) << " decode differently";
        ++lines;
    }
    EXPECT_EQ(lines, 256 + 60 * 256);
    EXPECT_EQ(mismatches, 0);
}
