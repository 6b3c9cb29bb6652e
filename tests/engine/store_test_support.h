/*
 * Gives a test a private directory on disk and byte-exact file reads and writes. The directory
 * lives as long as the object: construction wipes and creates it, destruction deletes it. Its name
 * joins suite, test and process id, so tests running in parallel processes do not share files.
 */
#pragma once
// Helpers shared by the progress store tests: a scratch directory per test and file access.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kestrel::store_test {

namespace fs = std::filesystem;

/// A fresh empty directory for the running test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("KESTREL_TEST_TMP");
        // An empty KESTREL_TEST_TMP counts as unset, otherwise the scratch directory would become
        // relative to the working directory.
        const fs::path root =
            base != nullptr && *base != '\0' ? fs::path(base) : fs::temp_directory_path();
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have '/' in their names, which would otherwise split the name into
        // nested directories.
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        path_ = root / ("store-" + name + "-" + std::to_string(::getpid()));
        // Process ids are reused, so a crashed earlier run may have left files under the same
        // name.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        // The error_code overload reports failure without throwing, as an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    /// The names of the files in the directory.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(path_)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

private:
    fs::path path_;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream is(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream os(path, std::ios::binary | std::ios::trunc);
    os << bytes;
}

}  // namespace kestrel::store_test
