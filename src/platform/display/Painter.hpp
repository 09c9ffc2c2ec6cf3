#pragma once
/// The narrow painter interface that one walk of the display tree feeds. Two painters exist:
/// the GPU painter draws the screen every frame; the Cairo painter draws into pictures
/// (conversions, screenshots of parts of the tree). Matrices map local units to the
/// painter's pixels; colours are premultiplied.

#include <optional>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class BitmapData;
class VectorArt;
class TextField;

class Painter {
public:
    virtual ~Painter() = default;

    virtual void drawBitmap(const BitmapData& bd, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                            bool smooth) = 0;
    virtual void drawVector(const VectorArt& art, const Matrix& m, const ColorTransform& ct, BlendMode blend) = 0;
    virtual void drawText(const TextField& field, const Matrix& m, const ColorTransform& ct, BlendMode blend) = 0;

    /// Draws a leaf (text or shape) with its own filters, when the painter can do it better
    /// than through a layer (the screen keeps the filtered result); false: use a layer.
    virtual bool drawFilteredLeaf(const DisplayObject& leaf, const Matrix& m, const ColorTransform& ct,
                                  BlendMode blend)
    {
        return false;
    }

    /// Opens an offscreen layer over `deviceRect` (pixels); drawing goes there until endLayer.
    virtual void beginLayer(const Rect& deviceRect) = 0;
    /// Between these two, drawing makes the mask of the open layer: the layer keeps only
    /// where the mask has alpha.
    virtual void beginMask() = 0;
    virtual void endMask() = 0;
    /// Closes the layer and lays it over what is below, with group alpha, blend and filters
    /// (filter sizes already in pixels).
    virtual void endLayer(double alpha, BlendMode blend, const FilterList& filters) = 0;

    /// Clips to a rectangle given in local units through `m`, until popClip.
    virtual void pushClip(const Rect& local, const Matrix& m) = 0;
    /// Clips to a convex outline (corners in order, local units through `m`), until popClip.
    virtual void pushClipOutline(const std::vector<Vec2>& local, const Matrix& m) = 0;
    virtual void popClip() = 0;

    /// The painter's whole area in pixels.
    virtual Rect viewport() const = 0;
    virtual bool bestQuality() const { return true; }
    /// Whether the tree walk leaves out what opaque pictures above cover wholly. Painters that
    /// fill a pixel by its centre, as the screen does, can; those that blend partly covered
    /// edge pixels cannot.
    virtual bool skipsCovered() const { return false; }
    /// Told of an object left out as covered: a painter that keeps what it draws from frame to
    /// frame keeps that object's too, so that it shows again at no cost when uncovered.
    virtual void keepCovered(const DisplayObject& o) {}
    /// For a shape or text that this painter would draw through `m` from a picture it already
    /// holds: the rectangle (local units) where that picture is wholly opaque, less a pixel of
    /// it all round. Nothing when there is none or the picture is still to be made.
    virtual std::optional<Rect> opaqueLocal(const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
    {
        return std::nullopt;
    }
};

/// Draws `root` and everything below it. `base` maps the root's parent space to pixels.
/// The root itself is drawn even when hidden or used as a mask.
void paintTree(Painter& painter, const DisplayObject& root, const Matrix& base = {},
               const ColorTransform& baseColor = {});

/// How many objects below `root` a drawing over `view` (pixels) would leave out as covered.
int countCovered(const DisplayObject& root, const Rect& view);

} // namespace vyra
