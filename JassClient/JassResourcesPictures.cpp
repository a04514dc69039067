// Voice profiles, the own picture with the display name, the computer portrait, the online
// portraits and their hexadecimal text.
#include "JassResources.h"

#include "JassAssert.h"
#include "PictureHeader.h"
#include "TextTable.h"

#include <wx/bitmap.h>
#include <wx/buffer.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

constexpr int ownWidth = 128;
constexpr int ownHeight = 160;
// Pictures offered for import: larger headers are refused before decoding.
constexpr int maxImportSide = 16384;
// The side limit alone would let through 16384 x 16384, about 268 million pixels. This second
// bound keeps a decoded picture to roughly 120 MB at three bytes a pixel.
constexpr long long maxImportPixels = 40'000'000;
// 64 MiB, checked in readFile before the buffer is allocated.
constexpr std::uintmax_t maxImportFileSize = 64u << 20;
// A scaled picture wider or higher than this is cut before it is scaled.
constexpr int maxScaledSide = 1024;

// wx reads and writes a format only through a registered handler. The lookup first keeps repeated
// calls from adding duplicates; the wx list owns the new handler. saveOwnImage does not call this
// itself: it relies on its image having come through decodePicture.
void ensureImageHandlers() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxImage::AddHandler(new wxJPEGHandler);
}

// Decodes a PNG or JPEG (only PNG when pngOnly) whose header is within the bounds.
wxImage decodePicture(const void* data, size_t size, bool pngOnly, int maxSide, long long maxPixels) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    int width = 0, height = 0;
    const bool known = pngOnly ? pngHeaderSize(bytes, size, width, height) : pictureHeaderSize(bytes, size, width, height);
    // Judged from the header alone, before memory is spent on pixels: 10000 x 5000 passes the side
    // limit but is refused for its 50 million pixels.
    if (!known || width > maxSide || height > maxSide || (long long)width * height > maxPixels) return wxImage();
    ensureImageHandlers();
    // Silences wx's own error messages until the function returns; the caller learns of a failure
    // from an image that is not Ok.
    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    wxImage image;
    if (!image.LoadFile(in, pngOnly ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_ANY)) return wxImage();
    return image;
}

// A null buffer gives an invalid image, so callers can pass the result of open2d straight in. The
// temporary that owns the bytes lives until the end of the calling expression, and the decoded
// image no longer needs them.
wxImage decodeBuffer(const wxMemoryBuffer* buffer, bool pngOnly) {
    if (buffer == nullptr) return wxImage();
    return decodePicture(buffer->GetData(), buffer->GetDataLen(), pngOnly, maxImportSide, maxImportPixels);
}

// fn_str gives the name in the file system's encoding, so the standard library and wx address the
// same file.
std::filesystem::path toPath(const wxString& s) { return std::filesystem::path(std::string(s.fn_str())); }

// Reads the whole file or returns false; empty files, folders and other non-regular files,
// oversized files and short reads all fail. After a failure the contents of bytes must not be
// used.
bool readFile(const wxString& path, std::vector<char>& bytes) {
    std::error_code ec;
    const auto file = toPath(path);
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > maxImportFileSize) return false;
    std::ifstream in(file, std::ios::binary);
    bytes.resize(size);
    return bool(in.read(bytes.data(), std::streamsize(size)));
}

// The centred 128 x 160 of the picture scaled to cover it. A long strip is first cut to the
// part that survives the crop, so memory stays bounded; the result is the same.
wxImage coverOwnSize(const wxImage& source) {
    // The source must be valid, as its width is a divisor. 1.25 is 160 / 128: a flatter picture
    // gets the final height and spare width, a taller one the final width and spare height. 400 x
    // 400 becomes 160 x 160 with left 16; 300 x 600 becomes 128 x 256 with top 48.
    const int w = source.GetWidth(), h = source.GetHeight();
    const double r = double(h) / double(w);
    int sw, sh;
    if (r < 1.25) {
        sh = ownHeight;
        sw = int(ownHeight / r);
    } else {
        sw = ownWidth;
        sh = int(r * ownWidth);
    }
    // The casts drop fractions. Raising both sides to the crop size keeps left and top from going
    // negative and the final crop inside the picture.
    sw = std::max(sw, ownWidth);
    sh = std::max(sh, ownHeight);
    int left = (sw - ownWidth) / 2, top = (sh - ownHeight) / 2;
    wxImage part = source;
    if (sw > maxScaledSide || sh > maxScaledSide) {
        // Only one side is long: the other is already at its final size.
        const bool wide = sw > maxScaledSide;
        const int length = wide ? w : h;
        const int scaled = wide ? sw : sh;
        const int keep = wide ? ownWidth : ownHeight;
        const int offset = wide ? left : top;
        const double factor = double(scaled) / length;
        // Maps the crop back to source pixels. For 10240 x 80, sw is 20480, left 10176 and factor
        // 2, so columns 5086 to 5154 are kept. The two spare pixels at both ends absorb rounding,
        // and max and min keep the range inside the source.
        const int from = std::max(0, int(std::floor(offset / factor)) - 2);
        const int to = std::min(length, int(std::ceil((offset + keep) / factor)) + 2);
        part = wide ? source.GetSubImage(wxRect(from, 0, to - from, h)) : source.GetSubImage(wxRect(0, from, w, to - from));
        const int partScaled = std::max(keep, int(std::lround((to - from) * factor)));
        // The crop's place within the cut part. In the same example 68 columns scale to 136 and
        // the offset is 10176 - 10172 = 4. The clamp keeps the crop inside the part whatever the
        // rounding did.
        const int partOffset = std::clamp(offset - int(std::lround(from * factor)), 0, partScaled - keep);
        if (wide) {
            sw = partScaled;
            left = partOffset;
        } else {
            sh = partScaled;
            top = partOffset;
        }
    }
    part.Rescale(sw, sh, wxIMAGE_QUALITY_NORMAL);
    return part.GetSubImage(wxRect(left, top, ownWidth, ownHeight));
}

// The width 0 lets the toolkit choose the width that fits the height.
wxFont nameFont(int pixels) {
    wxFont font(wxFontInfo().FaceName("DejaVu Sans").Bold());
    font.SetPixelSize(wxSize(0, pixels));
    return font;
}

}  // namespace

// Starts from a default Profile, so nothing of an earlier one remains. Lines are split at their
// first '=', so a value may contain more of them; lines without one and unknown keys are skipped,
// and keys match in any case.
void JassResources::readProfile(const wxString& dir, Profile& profile) {
    profile = Profile();
    profile.dir = dir;
    const std::unique_ptr<wxMemoryBuffer> bytes = openResource(dir + "/profile.txt", true);
    if (!bytes) return;
    const std::string text = decodeText(std::string_view(static_cast<const char*>(bytes->GetData()), bytes->GetDataLen()));
    wxString imageName;
    for (const std::string& line : splitLines(text)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const wxString key = wxString::FromUTF8(trimmed(std::string_view(line).substr(0, eq))).Lower();
        const wxString value = wxString::FromUTF8(trimmed(std::string_view(line).substr(eq + 1)));
        if (key == "nickname") {
            profile.nickname = value;
        } else if (key == "realname") {
            profile.realname = value;
        } else if (key == "description") {
            profile.description = value;
        } else if (key == "gender") {
            // Any value but "m" or "M" sets the flag, even an empty one; without a gender line it
            // stays false.
            profile.female = value.Lower() != "m";
        } else if (key == "language") {
            // The position of the letter is the language number: "g" 0, "e" 1, "f" 2, "i" 3. Other
            // text leaves the number as it was.
            static const char* const letters = "gefi";
            const wxString v = value.Lower();
            for (int i = 0; i < 4; ++i)
                if (v == wxString(letters[i])) profile.language = i;
        } else if (key == "image") {
            imageName = value;
        }
    }
    // Only a plain file name of the voice folder; none at all leaves the profile without portrait.
    if (imageName.empty() || imageName.Contains("/") || imageName.Contains("\\") || imageName == "." ||
        imageName == "..")
        return;
    const std::unique_ptr<wxMemoryBuffer> picture = openResource(dir + "/" + imageName, true);
    profile.image = decodeBuffer(picture.get(), true);
}

// Needs mUserDataDir and the resource folders to be set. It also sets mOwnImagePath, which
// saveOwnImage writes to, so it must run before setOwnImage or resetOwnImage.
void JassResources::setupPictures() {
    mOwnImagePath = mUserDataDir + "/humanImage.png";
    mOwnImage = wxImage();
    std::vector<char> bytes;
    if (wxFileExists(mOwnImagePath)) {
        if (readFile(mOwnImagePath, bytes))
            mOwnImage = decodePicture(bytes.data(), bytes.size(), false, maxImportSide, maxImportPixels);
        // A file that does not decode stays on disk; the standard face serves meanwhile.
        if (!mOwnImage.IsOk()) mOwnImage = decodeBuffer(open2d("humanface.png").get(), false);
    } else {
        mOwnImage = decodeBuffer(open2d("humanface.png").get(), false);
        // A failed write is not reported: the face still serves in memory, and the next start
        // finds no file and tries again.
        if (mOwnImage.IsOk()) saveOwnImage(mOwnImage);
    }
    mComputerPortrait = decodeBuffer(open2d("computerPortrait.png").get(), false);
}

bool JassResources::saveOwnImage(const wxImage& image) const {
    if (!image.IsOk()) return false;
    const wxString temporary = mOwnImagePath + ".new";
    bool saved;
    {
        wxLogNull quiet;
        saved = image.SaveFile(temporary, wxBITMAP_TYPE_PNG);
    }
    std::error_code ec;
    // The temporary file lies in the same folder, so the rename stays on one file system and
    // replaces the old picture in one step.
    if (saved) std::filesystem::rename(toPath(temporary), toPath(mOwnImagePath), ec);
    if (!saved || ec) {
        std::filesystem::remove(toPath(temporary), ec);
        return false;
    }
    return true;
}

// The order matters: the file is written first, then the picture in memory is replaced, then the
// name is drawn. Any failure thus leaves the old picture in both places, and the file holds the
// picture without the name.
bool JassResources::setOwnImage(const wxString& path) {
    std::vector<char> bytes;
    if (!readFile(path, bytes)) return false;
    const wxImage picture = decodePicture(bytes.data(), bytes.size(), false, maxImportSide, maxImportPixels);
    if (!picture.IsOk()) return false;
    const wxImage own = coverOwnSize(picture);
    if (!own.IsOk() || !saveOwnImage(own)) return false;
    mOwnImage = own;
    drawUserNameOnPicture();
    return true;
}

void JassResources::resetOwnImage() {
    const wxImage face = decodeBuffer(open2d("humanface.png").get(), false);
    if (!face.IsOk()) return;
    mOwnImage = face;
    // Saved before the name is drawn, as in setOwnImage. The face is used even when the write
    // fails.
    saveOwnImage(mOwnImage);
    drawUserNameOnPicture();
}

// Paints into mOwnImage itself, so a second call would draw over the first name; callers put in a
// fresh picture before it.
void JassResources::drawUserNameOnPicture() {
    wxString name = mIdentity.displayName;
    if (!mOwnImage.IsOk() || name.empty()) return;
    const int width = mOwnImage.GetWidth(), height = mOwnImage.GetHeight();
    wxBitmap bitmap(mOwnImage);
    wxMemoryDC dc(bitmap);
    // GTK draws pixel sizes; these match the 25 to 21 points of the original layout.
    wxCoord w = 0, h = 0;
    int pixels = 25;
    for (;; --pixels) {
        dc.SetFont(nameFont(pixels));
        dc.GetTextExtent(name, &w, &h);
        // Takes the largest size from 25 down to 21 pixels at which the name is narrower than the
        // picture less 2, so under 126 on 128. At 21 the loop ends whether it fits or not.
        if (w < width - 2 || pixels == 21) break;
    }
    if (w > width - 2 && name.length() > 3) {
        wxCoord dots = 0, dotsHeight = 0;
        dc.GetTextExtent("..", &dots, &dotsHeight);
        // Looks for the longest beginning that fits together with the two dots. With dots 12 wide
        // on a 128 picture, it must be narrower than 114. Fewer than four letters are not tried;
        // the name then stays whole.
        for (size_t n = name.length(); n >= 4; --n) {
            wxCoord pw = 0, ph = 0;
            dc.GetTextExtent(name.Left(n), &pw, &ph);
            if (pw < width - dots - 2) {
                name = name.Left(n) + "..";
                break;
            }
        }
        dc.GetTextExtent(name, &w, &h);
    }
    const int x = width / 2 - w / 2;
    const int y = height - h - 3;
    dc.SetTextForeground(*wxBLACK);
    // Six black copies around the place form an outline that keeps the name readable on any
    // background; the white text must come last to lie on top.
    for (int dx : {-1, 1})
        for (int dy : {-1, 0, 1}) dc.DrawText(name, x + dx, y + dy);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(name, x, y);
    // The bitmap is released from the drawing context before its pixels are read back.
    dc.SelectObject(wxNullBitmap);
    mOwnImage = bitmap.ConvertToImage();
}

void JassResources::setOnlinePlayer(int seat, const wxString& name, const wxString& key, const std::string& portraitHex) {
    JASS_ASSERT(0 <= seat && seat < 4);
    OnlinePlayer& player = mOnlinePlayers[seat];
    // Cleared first, so a seat never shows the previous player's portrait when the new text is
    // empty or unreadable.
    player.portrait = wxImage();
    player.name = name;
    player.key = key;
    if (!portraitHex.empty()) imageFromHex(portraitHex, player.portrait);
}

// A failed encoding gives the empty text too, which setOnlinePlayer takes as no portrait.
std::string imageToHex(const wxImage& image) {
    std::string text;
    if (!image.IsOk()) return text;
    ensureImageHandlers();
    wxMemoryOutputStream out;
    {
        wxLogNull quiet;
        if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) return text;
    }
    const wxStreamBuffer* buffer = out.GetOutputStreamBuffer();
    encodeHex(static_cast<const std::uint8_t*>(buffer->GetBufferStart()), out.GetSize(), text);
    return text;
}

bool imageFromHex(const std::string& text, wxImage& image) {
    image = wxImage();
    std::vector<std::uint8_t> bytes;
    if (!decodePortraitHex(text, bytes)) return false;
    // The square of the side limit as pixel bound adds no restriction of its own here; the side
    // check decides.
    image = decodePicture(bytes.data(), bytes.size(), true, maxPortraitSide, (long long)maxPortraitSide * maxPortraitSide);
    return image.IsOk();
}
