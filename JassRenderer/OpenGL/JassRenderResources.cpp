/*
 * Passes the renderer's file requests to JassResources and copies each returned buffer into a
 * string.
 */
#include "JassRenderResources.h"

#include "JassResources.h"

namespace {

// A null buffer becomes an empty optional. The explicit length keeps zero bytes inside binary
// files.
std::optional<std::string> bytesOf(const std::unique_ptr<wxMemoryBuffer>& buffer) {
    if (!buffer) return std::nullopt;
    return std::string(static_cast<const char*>(buffer->GetData()), buffer->GetDataLen());
}

} // namespace

std::optional<std::string> JassRenderResources::open2d(const std::string& name) {
    return bytesOf(JassResources::getInstance().open2d(wxString::FromUTF8(name)));
}

std::optional<std::string> JassRenderResources::open3d(const std::string& name) {
    return bytesOf(JassResources::getInstance().open3d(wxString::FromUTF8(name)));
}
