#pragma once

// The OpenGL side of textures, camera and lights. Every call needs the
// canvas's context current.

#include <memory>

#include "Texture.h"
#include "ViewCamera.h"

// Real texture names; uploads with mipmaps built by GLU. Counts its uploads.
class GLTextureBackend : public TextureBackend {
public:
    unsigned int createName() override;
    void upload(unsigned int name, const unsigned char* rgba, int width, int height) override;
    void release(unsigned int name) override;
    long uploads() const { return mUploads; }

private:
    long mUploads = 0;
};

// Puts a GL backend into the texture manager (once) and returns it.
GLTextureBackend& installGLTextures();

// Loads the viewport, projection and model-view of the record into OpenGL.
void loadCamera(const ViewCamera& camera);

void initLight(int i);
void enableLight(int i);
void disableLight(int i);
void setSpotLight(int i, const Vec3& position, const Vec3& direction, float exponent, float cutOff,
                  float constant, float linear, float quadratic);
