#pragma once

// wx base for test programs, and a fresh home per test: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
// point into a temporary folder of the test's own.
#include <gtest/gtest.h>

#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

class WxBaseEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};

inline ::testing::Environment* const wxBaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxBaseEnvironment);

class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/jass_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        std::filesystem::create_directories(root / "home");
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
};
