#pragma once

// Where the renderer's loaders get their bytes: the "2d" pictures and the
// "3d" model files. The program reads through the resource folder; tests
// serve files from memory.

#include <map>
#include <optional>
#include <string>
#include <vector>

class wxImage;

class RenderResources {
public:
    virtual ~RenderResources() = default;
    // The whole file, or nothing when it is missing.
    virtual std::optional<std::string> open2d(const std::string& name) = 0;
    virtual std::optional<std::string> open3d(const std::string& name) = 0;

    // The source the loaders use; none until set.
    static RenderResources* instance();
    static void setInstance(RenderResources* resources);
};

// A relative name that stays inside its folder: no absolute path, no "..",
// no backslash.
bool isSafeResourceName(const std::string& name);

// Files below a folder with the subfolders "2d" and "3d"; names that would
// leave the folder are refused.
class FolderResources : public RenderResources {
public:
    explicit FolderResources(std::string root) : mRoot(std::move(root)) {}
    std::optional<std::string> open2d(const std::string& name) override;
    std::optional<std::string> open3d(const std::string& name) override;

private:
    std::optional<std::string> read(const std::string& folder, const std::string& name);
    std::string mRoot;
};

// Files held in memory, with a count of the reads of each name.
class MemoryResources : public RenderResources {
public:
    std::map<std::string, std::string> files2d, files3d;
    std::map<std::string, int> reads;
    std::optional<std::string> open2d(const std::string& name) override;
    std::optional<std::string> open3d(const std::string& name) override;
};

// A decoded picture: RGBA bytes, rows from the top of the picture.
struct Picture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<unsigned char> rgba;

    const unsigned char* pixel(int column, int row) const {
        return &rgba[(static_cast<size_t>(row) * width + column) * 4];
    }
};

// PNG (with or without alpha) and JPEG; false for bytes that do not decode.
bool decodePicture(const std::string& bytes, Picture& out);
Picture pictureFromImage(const wxImage& image);
// Registers the PNG and JPEG handlers of the image library, once.
void ensureImageHandlers();
