#pragma once

// wx base for test programs, and a fresh home per program and per fixture test: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
// point into a temporary folder of the test's own.
#include <gtest/gtest.h>

#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// Points HOME and the XDG folders into a new temporary folder; returns it.
inline std::filesystem::path makeTempHome() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/jass_test_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "home");
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    return root;
}

inline void removeTempHome(const std::filesystem::path& root) {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

// wx base for the whole program, which never sees the user's own home.
class WxBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        home = makeTempHome();
        ASSERT_FALSE(home.empty());
        ASSERT_TRUE(wxInitialize());
    }
    void TearDown() override {
        wxUninitialize();
        removeTempHome(home);
    }

private:
    std::filesystem::path home;
};

inline ::testing::Environment* const wxBaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxBaseEnvironment);

class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = makeTempHome();
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { removeTempHome(root); }
    std::filesystem::path root;
};
