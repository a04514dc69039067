/*
 * Carries out the OpenGL calls for textures, camera and lights. The texture backend is created on
 * the first request and handed to the texture manager, while callers get a reference to the same
 * object. Load the camera before placing lights in world coordinates, because OpenGL transforms a
 * light's position and direction by the model-view matrix current at that call.
 */
#include "GLView.h"

#include <GL/gl.h>
#include <GL/glu.h>

unsigned int GLTextureBackend::createName() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
}

void GLTextureBackend::upload(unsigned int name, const unsigned char* rgba, int width, int height) {
    ++mUploads;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // This filter needs the whole mipmap chain, which gluBuild2DMipmaps supplies; with level 0
    // alone the texture would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLTextureBackend::release(unsigned int name) {
    GLuint n = name;
    glDeleteTextures(1, &n);
}

GLTextureBackend& installGLTextures() {
    static GLTextureBackend* backend = [] {
        auto owned = std::make_unique<GLTextureBackend>();
        // Taken before the move empties owned; the pointer is good only as long as the backend
        // lives.
        GLTextureBackend* raw = owned.get();
        TextureManager::getInstance().setBackend(std::move(owned));
        return raw;
    }();
    return *backend;
}

void loadCamera(const ViewCamera& camera) {
    glViewport(camera.viewport[0], camera.viewport[1], camera.viewport[2], camera.viewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(camera.projection);
    // Selected last and left so, because mesh drawing multiplies its poses onto the current
    // matrix.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(camera.modelView);
}

void initLight(int i) {
    const GLenum light = GL_LIGHT0 + i;
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1}, white[] = {1, 1, 1, 1};
    // The final 0 makes the light directional, so attenuation has no effect; the cutoff of 180
    // spreads it evenly, so spot direction and exponent have none either.
    const GLfloat position[] = {-1, -1, -1, 0}, direction[] = {1, 1, 1};
    glLightfv(light, GL_AMBIENT, ambient);
    glLightfv(light, GL_DIFFUSE, white);
    glLightfv(light, GL_SPECULAR, white);
    glLightfv(light, GL_POSITION, position);
    glLightfv(light, GL_SPOT_DIRECTION, direction);
    glLightf(light, GL_SPOT_EXPONENT, 20);
    glLightf(light, GL_SPOT_CUTOFF, 180);
    glLightf(light, GL_CONSTANT_ATTENUATION, 1);
    glLightf(light, GL_LINEAR_ATTENUATION, 0);
    glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
}

void enableLight(int i) { glEnable(GL_LIGHT0 + i); }
void disableLight(int i) { glDisable(GL_LIGHT0 + i); }

void setSpotLight(int i, const Vec3& position, const Vec3& direction, float exponent, float cutOff,
                  float constant, float linear, float quadratic) {
    const GLenum light = GL_LIGHT0 + i;
    // The final 1 places the light at a point, so attenuation counts: constant 1, linear 0 and
    // quadratic 0.25 halve it at distance 2. The light's colours stay as they were.
    const GLfloat p[] = {position.x, position.y, position.z, 1};
    const GLfloat d[] = {direction.x, direction.y, direction.z};
    glLightfv(light, GL_POSITION, p);
    glLightfv(light, GL_SPOT_DIRECTION, d);
    glLightf(light, GL_SPOT_EXPONENT, exponent);
    glLightf(light, GL_SPOT_CUTOFF, cutOff);
    glLightf(light, GL_CONSTANT_ATTENUATION, constant);
    glLightf(light, GL_LINEAR_ATTENUATION, linear);
    glLightf(light, GL_QUADRATIC_ATTENUATION, quadratic);
}
