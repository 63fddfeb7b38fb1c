#pragma once
// Gathers the quads and triangles of a frame, in the order they are drawn, into vertex lists that go to
// the renderer as one SDL_RenderGeometry call each: a list is sent when the next shape needs another
// texture or blend mode, when the clip changes, and at the end of the frame. Colours travel with the
// vertices, so a texture's colour and alpha modulation play no part.
//
// A quad that is not turned keeps its four corners shared by its two triangles, so that the software
// renderer recognises it and copies it as a rectangle, exactly as a plain copy would; a turned quad's
// triangles share no vertex, so no renderer takes it for an unturned rectangle. The software renderer
// fills triangles several times slower than it turns a copy, so there a turned picture is sent as a
// turned copy of its own (unless the batch is told to send geometry always).
#include <vector>

#include <SDL.h>

namespace Engine {

class RenderBatch {
public:
    // A picture's corners: where each goes in window pixels, and where it is read in the texture.
    struct Corners {
        SDL_FPoint position[4];  // the picture's top left, top right, bottom right, bottom left
        SDL_FPoint uv[4];        // texture coordinates (0..1) of the same corners
    };

    explicit RenderBatch(SDL_Renderer* renderer, bool alwaysGeometry = false);

    // A textured quad; a null texture fills it with the colour.
    void Quad(SDL_Texture* texture, const Corners& corners, SDL_Color color, bool turned,
              SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    // An axis-aligned rectangle of a texture: `source` in texels (of a texture `textureWidth` ×
    // `textureHeight`), `dst` in window pixels, mirrored by the flips.
    void Copy(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect& source,
              const SDL_FRect& dst, SDL_Color color, bool flipX = false, bool flipY = false);
    // The same rectangle turned by `degrees` counter-clockwise on screen about `pivot` (window pixels).
    void CopyTurned(SDL_Texture* texture, int textureWidth, int textureHeight, const SDL_Rect& source,
                    const SDL_FRect& dst, SDL_Color color, float degrees, SDL_FPoint pivot, bool flipX = false,
                    bool flipY = false);
    // A list of whole triangles (three vertices each).
    void Triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count,
                   SDL_BlendMode blend = SDL_BLENDMODE_BLEND);

    // Limits what follows to `clip` (null: the whole output); sends what was gathered first if it changes.
    void SetClip(const SDL_Rect* clip);
    // Sends what was gathered. Call before anything else draws on the renderer, before the frame is shown
    // or read back, and before a texture that a gathered shape uses is destroyed or rewritten.
    void Flush();

    // Calls sent to the renderer (geometry, and turned copies in software) since the last ResetSubmissions.
    int Submissions() const { return submissions_; }
    void ResetSubmissions() { submissions_ = 0; }
    bool Empty() const { return indices_.empty(); }

    // The texture coordinate of texel edge `texel` in a texture `size` texels wide, chosen so that
    // multiplying it back by the size gives the edge exactly (the software renderer turns coordinates
    // back into whole texels by cutting off the fraction).
    static float EdgeCoordinate(int texel, int size);

private:
    void Use(SDL_Texture* texture, SDL_BlendMode blend);

    SDL_Renderer* renderer_;
    bool turnedCopies_ = false;  // software: turned pictures as copies of their own
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    bool clipped_ = false;
    SDL_Rect clip_{};
    int submissions_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace Engine
