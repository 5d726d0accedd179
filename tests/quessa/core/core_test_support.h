/*
 * Shared helpers for the core tests: a path into TEST_DATA_DIR, binary file reading and writing
 * with a permission mode, shell scripts that stand in for outside programs, and readers for files
 * of NUL-terminated texts. TempFolderTest gives each test a fresh temporary folder as its working
 * directory; SetUp must run before copyData or inFolder, and TearDown restores the previous
 * working directory before deleting the folder.
 */
#ifndef TESTS_QUESSA_CORE_CORE_TEST_SUPPORT_H
#define TESTS_QUESSA_CORE_CORE_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace core_test {

namespace fs = std::filesystem;

inline std::string dataFile(const std::string& name)
{
    return std::string(TEST_DATA_DIR) + "/" + name;
}

inline std::string readFile(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, const std::string& text, mode_t mode = 0644)
{
    // The temporary stream is flushed and closed at the end of this statement, so chmod then sets
    // the mode of the file that was fully written.
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
}

/// A fresh folder per test, also the working directory while the test runs;
/// removed afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "quessa_core_XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, so pattern then holds the name of
        // the created folder.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        fs::current_path(m_folder);
    }
    void TearDown() override
    {
        // The previous working directory is restored first, so later tests never run inside a
        // deleted folder.
        fs::current_path(m_previous);
        std::error_code ignored;
        // Owner rights are added back in case a test removed them, so remove_all can enter the
        // folder; the error_code overloads keep TearDown from throwing.
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_folder, ignored);
    }
    /// A copy of a data file in the folder.
    std::string copyData(const std::string& name, const std::string& as = std::string())
    {
        const fs::path target = m_folder / (as.empty() ? name : as);
        fs::copy_file(dataFile(name), target, fs::copy_options::overwrite_existing);
        return target.string();
    }
    std::string inFolder(const std::string& name) const { return (m_folder / name).string(); }

    fs::path m_folder;
    fs::path m_previous;
};

/// A stand-in for an outside program: a shell script.
inline void writeScript(const fs::path& path, const std::string& body)
{
    writeFile(path, "#!/bin/sh\n" + body, 0755);
}

/// The texts of a file of NUL-terminated texts.
inline std::vector<std::string> readArguments(const fs::path& path)
{
    const std::string text = readFile(path);
    std::vector<std::string> parts;
    size_t start = 0;
    // Text after the last NUL is dropped: "a\0b\0c" gives {"a", "b"}, "\0" gives {""}, and an
    // empty file gives no texts.
    for (size_t end = text.find('\0'); end != std::string::npos; end = text.find('\0', start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

} // namespace core_test

#endif // TESTS_QUESSA_CORE_CORE_TEST_SUPPORT_H
