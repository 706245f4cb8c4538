/*
 * Shapes here are functions from a point to a signed distance, negative inside, and the
 * combinators nest them into larger shapes. PaintLayers samples a stack of such shapes on a grid
 * within each pixel and lights the uppermost one under each sample through Shade and Lighting. The
 * mean brightness then becomes a dithered index into the winning layer's ramp. Pixels with too
 * little coverage keep what the image already held.
 */
#include <algorithm>

#include "closing.h"

namespace closing {

Sdf Ellipse(Vec centre, float rx, float ry) {
    return [=](Vec p) {
        // Distance scaled by the gradient: close to the true distance near
        // the outline, which is all the shading and edges need.
        float dx = (p.x - centre.x) / rx, dy = (p.y - centre.y) / ry;
        float k = std::sqrt(dx * dx + dy * dy);
        float gx = dx / rx, gy = dy / ry;
        float g = std::sqrt(gx * gx + gy * gy);
        // At the centre both k and g are 0, so the division gives way to the depth there, the
        // shorter radius.
        return g > 1e-6f ? (k - 1) * k / g : -std::min(rx, ry);
    };
}

Sdf Capsule(Vec a, Vec b, float ra, float rb) {
    return [=](Vec p) {
        Vec ab = b - a;
        // The floor on the divisor covers a equal to b: h is then 0 and the shape a circle of
        // radius ra.
        float h = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        return Length(p - (a + ab * h)) - (ra + (rb - ra) * h);
    };
}

Sdf Polygon(std::vector<Vec> v) {
    // Needs at least two points, with successive ones different, since each edge's squared length
    // is a divisor.
    return [v](Vec p) {
        float d = Dot(p - v[0], p - v[0]);
        bool inside = false;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec e = v[j] - v[i], w = p - v[i];
            Vec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            // Even-odd crossing test; the two comparisons differ only when the edge is not level,
            // so e.y is never 0 in the division.
            if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < v[i].x + (p.y - v[i].y) * e.x / e.y)
                inside = !inside;
        }
        return inside ? -std::sqrt(d) : std::sqrt(d);
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [=](Vec p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf from, Sdf cut) {
    return [=](Vec p) { return std::max(from(p), -cut(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [=](Vec p) { return std::max(a(p), b(p)); };
}

float Lighting(float nx, float ny, float nz) {
    const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
    float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    // Halfway vector between the light and a viewer straight ahead at (0, 0, 1). A surface facing
    // the viewer gets about 0.12 + 0.45 + 0.02 = 0.59.
    float hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 24.0f);
    return 0.12f + 0.78f * diffuse + 0.3f * specular;
}

namespace {

float Shade(const Layer& layer, Vec p) {
    const Sdf& form = layer.form ? layer.form : layer.shape;
    float d = form(p);
    float t = std::clamp(-d / layer.roundness, 0.0f, 1.0f);
    const float e = 0.5f;
    float gx = form({p.x + e, p.y}) - form({p.x - e, p.y});
    float gy = form({p.x, p.y + e}) - form({p.x, p.y - e});
    float gl = std::sqrt(gx * gx + gy * gy);
    if (gl > 1e-6f) gx /= gl, gy /= gl;
    // The tilt falls from 1 at the outline to 0 at depth roundness, like a rounded edge with a
    // flat top: at half that depth s is 0.5 and the normal's z 0.87.
    float s = 1 - t;
    float shade = Lighting(gx * s, gy * s, std::sqrt(std::max(0.0f, 1 - s * s)));
    return shade + layer.bias + (layer.extra ? layer.extra(p) : 0.0f);
}

} // namespace

void PaintLayers(art::IndexedImage& image, const std::vector<Layer>& layers, Vec offset,
                 float dither) {
    constexpr int N = 4; // samples per axis
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            int top[N * N];
            float shade[N * N];
            int covered = 0;
            for (int s = 0; s < N * N; ++s) {
                Vec p{float(x) + (float(s % N) + 0.5f) / N - offset.x,
                      float(y) + (float(s / N) + 0.5f) / N - offset.y};
                top[s] = -1;
                for (int l = int(layers.size()) - 1; l >= 0; --l)
                    if (layers[size_t(l)].shape(p) < 0) {
                        top[s] = l;
                        shade[s] = Shade(layers[size_t(l)], p);
                        ++covered;
                        break;
                    }
            }
            // Five of 16 samples are skipped (15 < 16) and six are painted; this also keeps
            // bestCount above 0 for the division below.
            if (covered * 3 < N * N) continue; // mostly empty: leave it
            // The layer that covers most of the pixel; ties go to the upper.
            int best = -1, bestCount = 0;
            for (int l = 0; l < int(layers.size()); ++l) {
                int c = int(std::count(top, top + N * N, l));
                if (c > 0 && c >= bestCount) best = l, bestCount = c;
            }
            float sum = 0;
            bool seam = false;
            for (int s = 0; s < N * N; ++s) {
                if (top[s] == best) sum += shade[s];
                // A lower layer showing in the same pixel marks the upper one's edge, which is
                // darkened below.
                if (top[s] >= 0 && top[s] < best) seam = true;
            }
            float v = sum / float(bestCount);
            v *= 0.35f + 0.65f * float(covered) / float(N * N); // fade toward black
            if (seam) v *= 0.7f;
            const Ramp& r = layers[size_t(best)].ramp;
            float level =
                std::clamp(v, 0.0f, 1.0f) * float(r.count - 1) + (Bayer(x, y) - 0.5f) * dither;
            // Dither can push the level past either end, so this clamp keeps the index within the
            // layer's own ramp.
            int i = std::clamp(int(std::lround(level)), 0, r.count - 1);
            image.at(x, y) = uint8_t(r.first + i);
        }
}

} // namespace closing
