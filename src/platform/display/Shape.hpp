#pragma once
/// Vector art: a piece of SVG drawn by the platform's vector renderer, and the display
/// object that shows one. A shape shown live is rasterised once at its shown scale and kept;
/// moving, turning or fading it never rasterises it again.

#include <memory>
#include <string>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

class VectorArt {
public:
    struct Impl;
    /// Parses a standalone SVG document whose user space is the art's local space
    /// (its origin is the registration point). Returns null when it does not parse;
    /// `error` then says why.
    static std::shared_ptr<VectorArt> fromSvg(const std::string& svgDocument, const std::string& sourceName,
                                              std::string* error = nullptr);
    /// Keeps the document and reads it only when the art is first measured, hit or drawn: a
    /// library holds thousands of drawings, and a run shows few of them. A document that does
    /// not render then has empty bounds and draws nothing; read() says so and why.
    static std::shared_ptr<VectorArt> deferred(std::string svgDocument, std::string sourceName);
    /// Reads a deferred document now if it has not been read; false when it does not render,
    /// with the reason in `error`.
    bool read(std::string* error = nullptr) const;
    /// The documents read by the vector renderer so far in the process, deferred ones once read.
    static uint64_t documentsRead();
    explicit VectorArt(std::unique_ptr<Impl> impl);
    ~VectorArt();

    /// Ink bounds in local units, strokes included.
    Rect bounds() const;
    /// Whether the point, in local units, lies on a drawn pixel.
    bool hitTest(Vec2 p) const;
    /// Whether the art covers its whole box (a plain rectangle): then, as a mask, it cuts like
    /// a clip rectangle. Judged once, on the art's coverage at a low resolution.
    bool fillsBounds() const;
    /// Whether the art is one filled ellipse that touches its box on all four sides, judged
    /// the same way.
    bool fillsEllipse() const;
    uint64_t id() const { return vId; }
    const std::string& sourceName() const;
    Impl& impl() const { return *vImpl; }

private:
    std::unique_ptr<Impl> vImpl;
    uint64_t vId;
};

class Shape : public DisplayObject {
public:
    explicit Shape(std::shared_ptr<VectorArt> art = nullptr) : vArt(std::move(art)) {}
    const std::shared_ptr<VectorArt>& art() const { return vArt; }
    void setArt(std::shared_ptr<VectorArt> a)
    {
        vArt = std::move(a);
        touchContent();
    }
    Rect localBounds() const override { return vArt ? vArt->bounds() : Rect{}; }
    bool hitLocal(Vec2 p) const override { return vArt && vArt->hitTest(p); }
    void paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const override;

private:
    std::shared_ptr<VectorArt> vArt;
};

} // namespace vyra
