/*
 * Gives each object its own folder: the process id separates test programs running side by side,
 * the atomic serial the objects within one.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        static std::atomic<int> serial{0};
        mPath = std::filesystem::temp_directory_path() /
                ("jass_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // Clears what an earlier process with the same id may have left.
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code ignored;
        // With the error code, a failed removal does not throw out of the destructor.
        std::filesystem::remove_all(mPath, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return mPath; }
    std::string str() const { return mPath.string(); }

private:
    std::filesystem::path mPath;
};
