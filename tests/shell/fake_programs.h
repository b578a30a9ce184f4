// A folder of fake programs first in PATH, so that the tests never start a real browser, file
// manager or calculator.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

class ShellOpenTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "hoshizora-open-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::filesystem::create_directory(m_dir / "bin");
        const char* path = std::getenv("PATH");
        m_savedPath = path ? path : "";
        // Only the fakes: every command a fake runs must be a shell builtin.
        setenv("PATH", (m_dir / "bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_savedPath.c_str(), 1);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // A fake program in the PATH folder: `body` runs under /bin/sh with the arguments.
    void fake(const std::string& name, const std::string& body) {
        const std::filesystem::path file = m_dir / "bin" / name;
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    // The line a fake wrote to a file, once it is complete (the fake may still be starting).
    static std::string waitForLine(const std::filesystem::path& file) {
        std::string text;
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(file);
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
            if (!text.empty() && text.back() == '\n')
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }

    std::filesystem::path m_dir;
    std::string m_savedPath;
};
