#include "JassResources.h"

#include "SavedGame.h"

#include "JassAssert.h"
#include "TextTable.h"

#include <wx/app.h>
#include <wx/buffer.h>
#include <wx/config.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const gameFolderNames[numGameTypes] = {"schieber", "differenzler", "coiffeur", "molotow"};

JassResources::FatalHandler& fatalHandler() {
    static JassResources::FatalHandler handler;
    return handler;
}

fs::path toPath(const wxString& s) { return fs::path(std::string(s.fn_str())); }

wxString fromPath(const fs::path& p) { return wxString(p.c_str(), *wxConvFileName); }

bool isFolder(const wxString& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(toPath(path), ec);
}

// A whole plain file; false when it is no readable regular file.
bool readFileBytes(const wxString& path, wxMemoryBuffer& out) {
    std::error_code ec;
    if (!fs::is_regular_file(toPath(path), ec)) return false;
    std::FILE* f = std::fopen(path.fn_str(), "rb");
    if (f == nullptr) return false;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.AppendData(chunk, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool readStreamBytes(wxInputStream& in, wxMemoryBuffer& out) {
    char chunk[65536];
    while (!in.Eof()) {
        in.Read(chunk, sizeof chunk);
        const size_t n = in.LastRead();
        if (n == 0) break;
        out.AppendData(chunk, n);
    }
    return in.GetLastError() == wxSTREAM_NO_ERROR || in.GetLastError() == wxSTREAM_EOF;
}

// The name cut before its first ".".
wxString baseBeforeFirstDot(const wxString& name) { return name.BeforeFirst('.'); }

wxString xdgFolder(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    // Relative values are invalid in the XDG layout and ignored.
    if (value != nullptr && value[0] == '/') return wxString(value, *wxConvFileName);
    return wxGetHomeDir() + "/" + fallbackBelowHome;
}

void installArchiveHandler() {
    static bool installed = false;
    if (installed) return;
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    installed = true;
}

}  // namespace

JassResources& JassResources::getInstance() {
    static JassResources* instance = new JassResources;
    return *instance;
}

JassResources::JassResources() { mConventions.openingShiftedTrump = 1; }

void JassResources::setFatalHandler(FatalHandler handler) { fatalHandler() = std::move(handler); }

void JassResources::fatal(const wxString& message) {
    if (fatalHandler()) {
        fatalHandler()(message);
    } else if (wxTheApp != nullptr && wxTheApp->IsGUI()) {
        wxMessageBox(message, "Error", wxOK);
    } else {
        std::fprintf(stderr, "Error: %s\n", static_cast<const char*>(message.utf8_str()));
    }
    std::fflush(nullptr);
    std::exit(EXIT_FAILURE);
}

wxString JassResources::appResourcesDir(const wxString& exeDir) {
    const fs::path dir = toPath(exeDir);
    std::error_code ec;
    if (fs::is_directory(dir / "rsrc", ec)) return exeDir;
    return fromPath((dir / ".." / "share" / "jass").lexically_normal());
}

bool JassResources::init(int argc, const char* const* argv) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return initFrom(appResourcesDir(fromPath(ec ? fs::current_path(ec) : exe.parent_path())), argc, argv);
}

bool JassResources::init(const wxArrayString& args) {
    std::vector<std::string> words;
    for (const wxString& a : args) words.push_back(a.utf8_string());
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    return init(static_cast<int>(argv.size()), argv.data());
}

bool JassResources::initFrom(const wxString& appResourcesDir, int argc, const char* const* argv) {
    mArguments.clear();
    for (int i = 0; i < argc; ++i) mArguments.push_back(argv[i] != nullptr ? wxString(argv[i]) : wxString());
    mErrorText.clear();
    mUserDataDir = xdgFolder("XDG_DATA_HOME", ".local/share") + "/jass";

    mResourceDir = appResourcesDir + "/rsrc";
    if (!isFolder(mResourceDir)) {
        mErrorText = "Directory " + mResourceDir + " not found";
        return false;
    }
    // An unreadable "redir.txt" or a blank first line leaves the folder as it is.
    wxMemoryBuffer redir;
    if (readFileBytes(mResourceDir + "/redir.txt", redir)) {
        const std::vector<std::string> lines =
            splitLines(decodeText(std::string_view(static_cast<const char*>(redir.GetData()), redir.GetDataLen())));
        if (!lines.empty() && !trimmed(lines[0]).empty()) {
            mResourceDir = wxString::FromUTF8(lines[0]);
            if (!isFolder(mResourceDir)) {
                mErrorText = "Directory " + mResourceDir + " not found";
                return false;
            }
        }
    }

    wxFileName zip(mResourceDir + "/rsrc.zip");
    zip.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    mZipUrl.clear();
    if (zip.FileExists()) {
        installArchiveHandler();
        mZipUrl = wxFileSystem::FileNameToURL(zip) + "#zip:";
    }

    mNoises.clear();
    mNoiseDir = "audio/noises";
    mProfiles.clear();
    if (!mZipUrl.empty()) findVoicesInArchive();
    if (mProfiles.empty()) findVoicesInFolder();
    if (mProfiles.empty()) {
        mErrorText = "No voice directories found";
        return false;
    }
    if (mNoises.empty()) {
        std::vector<wxString> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(toPath(mResourceDir + "/" + mNoiseDir), ec)) {
            const wxString name = fromPath(entry.path().filename());
            if (wxMatchWild("*.wav", name) && !entry.is_directory(ec)) names.push_back(baseBeforeFirstDot(name));
        }
        // Directory listings come in no fixed order.
        std::sort(names.begin(), names.end());
        mNoises = std::move(names);
    }

    if (!makeGameFolders()) return false;

    setupPictures();
    clearOnlinePlayers();

    // Our store, even when something made wx's default one (the file ~/.jass, wx's data folder path).
    if (!hasOwnStore()) installStore();
    loadSettings(hasArgument("resetPreferences"));

    if (hasArgument("delCache")) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(toPath(mUserDataDir), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".raw") == 0) {
                std::error_code ignored;
                fs::remove(entry.path(), ignored);
            }
        }
    }

    drawUserNameOnPicture();
    return true;
}

void JassResources::findVoicesInArchive() {
    wxFFileInputStream file(wxFileSystem::URLToFileName(mZipUrl.BeforeLast('#')).GetFullPath());
    if (!file.IsOk()) return;
    wxZipInputStream zip(file);
    std::vector<wxString> folders;
    const wxString audio = "audio/";
    const wxString noises = mNoiseDir + "/";
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        const wxString name = entry->GetName(wxPATH_UNIX);
        if (!name.StartsWith(audio)) continue;
        const wxString rest = name.Mid(audio.length());
        const wxString first = rest.BeforeFirst('/');
        // Archives may lack folder entries: a file path names its folders too.
        const bool isFolderName = rest.Contains("/") || entry->IsDir();
        if (isFolderName && wxMatchWild("speaker*", first) &&
            std::find(folders.begin(), folders.end(), first) == folders.end())
            folders.push_back(first);
        if (!entry->IsDir() && name.StartsWith(noises)) {
            const wxString file = name.Mid(noises.length());
            if (!file.Contains("/") && wxMatchWild("*.wav", file)) mNoises.push_back(baseBeforeFirstDot(file));
        }
    }
    // Sorted as the plain folders are, so a tree numbers its voices alike in either form.
    std::sort(folders.begin(), folders.end());
    std::sort(mNoises.begin(), mNoises.end());
    addProfiles(folders);
}

void JassResources::findVoicesInFolder() {
    std::vector<wxString> folders;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(toPath(mResourceDir + "/audio"), ec)) {
        const wxString name = fromPath(entry.path().filename());
        if (entry.is_directory(ec) && wxMatchWild("speaker*", name)) folders.push_back(name);
    }
    // Listings come in no fixed order; sorted, stored profile numbers keep their voices.
    std::sort(folders.begin(), folders.end());
    addProfiles(folders);
}

void JassResources::addProfiles(const std::vector<wxString>& folders) {
    for (const wxString& folder : folders) {
        mProfiles.emplace_back();
        readProfile("audio/" + folder, mProfiles.back());
    }
}

bool JassResources::makeGameFolders() {
    for (int t = 0; t < numGameTypes; ++t) {
        mGamePaths[t] = mUserDataDir + "/" + gameFolderNames[t];
        std::error_code ec;
        fs::create_directories(toPath(mGamePaths[t]), ec);
        if (!isFolder(mGamePaths[t])) {
            if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
            mErrorText = "Cannot create directory " + mGamePaths[t] + ": " + wxString(ec.message());
            return false;
        }
    }
    return true;
}

bool JassResources::hasArgument(const wxString& arg) const {
    return std::any_of(mArguments.begin(), mArguments.end(),
                       [&](const wxString& a) { return a.CmpNoCase(arg) == 0; });
}

std::unique_ptr<wxMemoryBuffer> JassResources::openResource(const wxString& path, bool required) {
    auto buffer = std::make_unique<wxMemoryBuffer>();
    if (!mZipUrl.empty()) {
        wxString inner = path;
        inner.Replace("\\", "/");
        wxFileSystem system;
        std::unique_ptr<wxFSFile> file(system.OpenFile(mZipUrl + inner, wxFS_READ));
        if (file && file->GetStream() != nullptr && readStreamBytes(*file->GetStream(), *buffer)) return buffer;
        buffer = std::make_unique<wxMemoryBuffer>();
    }
    if (readFileBytes(mResourceDir + "/" + path, *buffer)) return buffer;
    if (required) fatal(path + " not found in " + mResourceDir + " " + mZipUrl);
    return nullptr;
}

std::unique_ptr<wxMemoryBuffer> JassResources::open2d(const wxString& name) { return openResource("2d/" + name, true); }

std::unique_ptr<wxMemoryBuffer> JassResources::open3d(const wxString& name) { return openResource("3d/" + name, true); }

std::unique_ptr<wxMemoryBuffer> JassResources::openText(const wxString& name) {
    return openResource("texts/" + name, true);
}

const wxString& JassResources::getGamePath(int gameType) const {
    JASS_ASSERT(0 <= gameType && gameType < numGameTypes);
    return mGamePaths[gameType];
}

wxString JassResources::makeSaveFileName(int gameType) const {
    const std::time_t now = saveClock ? saveClock() : std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string folder(getGamePath(gameType).utf8_str());
    return wxString::FromUTF8(uniqueSaveFileName(folder, local, mIssuedSaveNames));
}
