// Scratch folders and environment changes for tests, alike on Linux and Windows.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace testsupport {

// A new, empty folder in the system's temporary folder, named `prefix` and a unique tail; an
// empty path when none could be made.
inline std::filesystem::path makeScratchFolder(std::string_view prefix) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec)
        return {};
#ifdef _WIN32
    static std::atomic<unsigned> serial{0};
    const auto seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            base / (std::string(prefix) + "-" + std::to_string(seed % 1000000) + "-" +
                    std::to_string(serial++));
        // create_directory reports false without an error when the name is taken.
        if (fs::create_directory(candidate, ec))
            return candidate;
        if (ec)
            return {};
    }
    return {};
#else
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
#endif
}

// Sets (or with nullptr removes) a variable of the process environment.
inline void setEnvironment(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
#endif
}

// Gives an environment variable a value for the lifetime of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        setEnvironment(name, value.c_str());
    }
    ~ScopedEnvironment() { setEnvironment(m_name, m_old ? m_old->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A scratch folder (see makeScratchFolder) removed with all it holds when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view prefix) : m_path(makeScratchFolder(prefix)) {}
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace testsupport
