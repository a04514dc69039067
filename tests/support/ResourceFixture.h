#pragma once

// A resource folder for tests: an application folder holding "rsrc", with helpers to write plain
// files and a zip archive into it.
#include "JassResources.h"
#include "WxTestBase.h"

#include <wx/config.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

// Thrown by the fatal handler the fixture installs, so a test can read the message.
struct FatalResource : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ResourceTest : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        app = root / "app";
        rsrc = app / "rsrc";
        std::filesystem::create_directories(rsrc);
        JassResources::setFatalHandler([](const wxString& m) { throw FatalResource(m.utf8_string()); });
        JassResources::installStore();
    }
    void TearDown() override {
        JassResources::setFatalHandler(nullptr);
        delete wxConfigBase::Set(nullptr);
        TempHomeTest::TearDown();
    }

    static void writeFile(const std::filesystem::path& path, const std::string& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The least a start needs: a voice folder, the German text table, the standard face and the
    // computer portrait.
    void writeMinimalTree(const std::filesystem::path& dir) {
        writeFile(dir / "audio/speaker1/profile.txt", "nickname=Housi\n");
        writeFile(dir / "texts/german.utf", "APPLICATION_NAME=Jass\n");
        writeFile(dir / "2d/humanface.png", pngBytes(wxImage(128, 160)));
        writeFile(dir / "2d/computerPortrait.png", pngBytes(wxImage(128, 160)));
    }
    static std::string pngBytes(const wxImage& image) {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
        wxMemoryOutputStream out;
        image.SaveFile(out, wxBITMAP_TYPE_PNG);
        std::string bytes(out.GetSize(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        return bytes;
    }
    // Entries in the given order; folders only where named with a trailing "/".
    static void writeZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
        wxFFileOutputStream file(wxString(path.c_str()));
        wxZipOutputStream zip(file);
        for (const auto& [name, bytes] : entries) {
            if (!name.empty() && name.back() == '/') {
                zip.PutNextDirEntry(name);
            } else {
                zip.PutNextEntry(name);
                zip.Write(bytes.data(), bytes.size());
            }
        }
        zip.Close();
    }
    bool init(std::vector<const char*> args = {"jass"}) {
        return res().initFrom(wxString(app.c_str()), int(args.size()), args.data());
    }
    static JassResources& res() { return JassResources::getInstance(); }
    static std::string bytesOf(const std::unique_ptr<wxMemoryBuffer>& b) {
        return b ? std::string(static_cast<const char*>(b->GetData()), b->GetDataLen()) : std::string("<none>");
    }

    std::filesystem::path app;
    std::filesystem::path rsrc;
};
