/*
 * Delivers file bytes by name, from a folder on disk or from maps in memory, and turns encoded
 * pictures into RGBA bytes. Loaders reach the current source through a pointer shared by the whole
 * program, so setInstance has to run before they ask for it. The bytes a source returns can go to
 * decodePicture, which registers the image handlers, decodes, and hands the result to
 * pictureFromImage for the conversion to four bytes per pixel.
 */
#include "RenderResources.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace {
// Not owned: setInstance just stores the address, so the caller keeps the object alive while it is
// set.
RenderResources* gResources = nullptr;

std::optional<std::string> lookUp(std::map<std::string, std::string>& files,
                                  std::map<std::string, int>& reads, const std::string& name) {
    // Counted before the search, so a miss counts too. Both folders share the counter: one "a"
    // read from 2d and one from 3d give 2.
    ++reads[name];
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
}
} // namespace

bool isSafeResourceName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    std::istringstream parts(name);
    // Compares whole parts, so "a/../b" is refused while "a..b" passes.
    for (std::string part; std::getline(parts, part, '/');)
        if (part == "..") return false;
    return true;
}

RenderResources* RenderResources::instance() { return gResources; }
void RenderResources::setInstance(RenderResources* resources) { gResources = resources; }

std::optional<std::string> FolderResources::read(const std::string& folder, const std::string& name) {
    if (!isSafeResourceName(name)) return std::nullopt;
    std::ifstream in(mRoot + "/" + folder + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    // An empty file still gives a string, of length 0, which differs from the nullopt of a missing
    // one.
    bytes << in.rdbuf();
    return bytes.str();
}

std::optional<std::string> FolderResources::open2d(const std::string& name) { return read("2d", name); }
std::optional<std::string> FolderResources::open3d(const std::string& name) { return read("3d", name); }

std::optional<std::string> MemoryResources::open2d(const std::string& name) {
    return lookUp(files2d, reads, name);
}

std::optional<std::string> MemoryResources::open3d(const std::string& name) {
    return lookUp(files3d, reads, name);
}

void ensureImageHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The library takes ownership of the handler, so the new object is not deleted here.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    });
}

Picture pictureFromImage(const wxImage& image) {
    Picture p;
    if (!image.IsOk()) return p;
    p.width = image.GetWidth();
    p.height = image.GetHeight();
    p.hasAlpha = image.HasAlpha();
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = p.hasAlpha ? image.GetAlpha() : nullptr;
    for (size_t i = 0, n = static_cast<size_t>(p.width) * p.height; i < n; ++i) {
        p.rgba[4 * i] = rgb[3 * i];
        p.rgba[4 * i + 1] = rgb[3 * i + 1];
        p.rgba[4 * i + 2] = rgb[3 * i + 2];
        p.rgba[4 * i + 3] = alpha ? alpha[i] : 255;
    }
    return p;
}

bool decodePicture(const std::string& bytes, Picture& out) {
    ensureImageHandlers();
    // Reset first, so a failed decode leaves an empty picture and not the caller's old one.
    out = Picture();
    if (bytes.empty()) return false;
    // Silences the library's log messages for undecodable bytes until the function returns; the
    // result alone reports the failure.
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) return false;
    // Palette pictures with a transparent colour come as a mask: make it alpha.
    if (image.HasMask() && !image.HasAlpha()) image.InitAlpha();
    out = pictureFromImage(image);
    return out.width > 0 && out.height > 0;
}
