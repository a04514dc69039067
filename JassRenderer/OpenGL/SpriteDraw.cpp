// OpenGL drawing of the sprite layer and its text overlay.

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cmath>

#include "Sprite.h"

// Sprites lie in the plane z = 0 and are layered by drawing order alone, so the depth test is off
// and the sort has to come first. Blending mixes by source alpha, which needs the same
// back-to-front order. The depth test is switched on again at the end.
void SpriteScene::draw() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    if (!sprites.empty()) sortByZ(0, static_cast<int>(sprites.size()) - 1);
    for (auto& sprite : sprites) sprite->drawTop();
    glEnable(GL_DEPTH_TEST);
}

void Sprite::drawTop() {
    // Just top-level sprites pass through beginFrame. Children are drawn by draw directly, so the
    // fade advances once per frame for the whole group.
    if (beginFrame()) draw(Pose2d());
}

void Sprite::draw(const Pose2d& parent) {
    // Leaving here also skips the children and the text.
    if (!front || front->glName == 0) return;
    const Pose2d l = composite(parent);
    float px[4], py[4];
    corners(l, px, py);
    TexRect r;
    const Texture* texture = drawnTexture(l, r);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->glName);
    glColor4f(red, green, blue, alpha);
    // A grid size of zero leaves out the picture and avoids the divisions, while text and children
    // are still drawn.
    if (gridX > 0 && gridY > 0) {
        // The edge P0 to P1 is cut into gridX steps and P0 to P3 into gridY steps; the texture
        // rectangle is divided alike, so the cells join into one unbroken picture.
        const float ax = (px[1] - px[0]) / gridX, ay = (py[1] - py[0]) / gridX;
        const float bx = (px[3] - px[0]) / gridY, by = (py[3] - py[0]) / gridY;
        const float du = (r.uMax - r.uMin) / gridX, dv = (r.vMax - r.vMin) / gridY;
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        for (int i = 0; i < gridX; ++i)
            for (int j = 0; j < gridY; ++j) {
                const float x = px[0] + i * ax + j * bx, y = py[0] + i * ay + j * by;
                const float u = r.uMin + i * du, v = r.vMin + j * dv;
                glTexCoord2f(u, v);
                glVertex3f(x, y, 0);
                glTexCoord2f(u + du, v);
                glVertex3f(x + ax, y + ay, 0);
                glTexCoord2f(u + du, v + dv);
                glVertex3f(x + ax + bx, y + ay + by, 0);
                glTexCoord2f(u, v + dv);
                glVertex3f(x + bx, y + by, 0);
            }
        glEnd();
    }
    if (textName != 0 && textTexWidth > 0 && textTexHeight > 0) {
        // The text fills just part of its texture: 100 texels of 128 end at 0.78125. Going to 1
        // would show the empty rest and shrink the text.
        const float tu = static_cast<float>(textWidth) / textTexWidth;
        const float tv = static_cast<float>(textHeight) / textTexHeight;
        glBindTexture(GL_TEXTURE_2D, textName);
        glBegin(GL_QUADS);
        glNormal3f(0, 0, 1);
        glTexCoord2f(0, 0);
        glVertex3f(px[0], py[0], 0);
        glTexCoord2f(tu, 0);
        glVertex3f(px[1], py[1], 0);
        glTexCoord2f(tu, tv);
        glVertex3f(px[2], py[2], 0);
        glTexCoord2f(0, tv);
        glVertex3f(px[3], py[3], 0);
        glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    // Drawn last to lie over the picture and text of the parent, and given the composite pose so
    // that nesting adds up.
    for (auto& child : children) child->draw(l);
}

wxDC* Sprite::beginText() {
    // The surface is kept between calls until setSize deletes it. The texture name outlives it and
    // is reused, so it is created once.
    if (!textDC) {
        textWidth = std::max(1, texelWidth());
        textHeight = std::max(1, texelHeight());
        textBitmap = new wxBitmap(textWidth, textHeight);
        textDC = new wxMemoryDC(*textBitmap);
        if (textName == 0) textName = TextureManager::getInstance().backend().createName();
        textTexWidth = Texture::powerOfTwo(textWidth);
        textTexHeight = Texture::powerOfTwo(textHeight);
    }
    // The ground has to be black because textOverlayPixels turns black into alpha 0.
    textDC->SetBackground(*wxBLACK_BRUSH);
    textDC->SetBrush(*wxBLACK_BRUSH);
    textDC->SetTextBackground(*wxBLACK);
    textDC->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    return textDC;
}

void Sprite::endText() {
    if (!textDC || !textBitmap) return;
    // The bitmap is released from the device context while it is read, then selected again. This
    // comes before the check of the image, so drawing can go on after a failed conversion.
    textDC->SelectObject(wxNullBitmap);
    const wxImage image = textBitmap->ConvertToImage();
    textDC->SelectObject(*textBitmap);
    if (!image.IsOk()) return;
    const std::vector<unsigned char> rgba =
        textOverlayPixels(image.GetData(), image.GetWidth(), image.GetHeight(), textTexWidth, textTexHeight);
    TextureManager::getInstance().backend().upload(textName, rgba.data(), textTexWidth, textTexHeight);
}
