/*
 * Reads text descriptions of picture sheets and cuts their frames out as pictures that carry an
 * origin. ReadArtAnimation and ReadArtTiles split a file with Lines and check its numbers with
 * Integers and Frame; the frames they store then go to CutFrame with the decoded sheet. Stack,
 * VisibleBounds and Crop work on those cuts in coordinates whose zero is the origin, so cuts of
 * different sizes line up. An empty ArtCut means there is no picture, and Stack passes over it.
 */
#include "tools/content/art_sheets.h"

#include <algorithm>
#include <sstream>

namespace VekContent {

namespace {

// "a,b,c,..." as integers; false when one is not a number.
bool Integers(const std::string& text, std::vector<s32>& out) {
    // Empty text gives true and an empty list, so the callers check the count too. On false, out
    // keeps the numbers before the bad one.
    out.clear();
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        s32 v = 0;
        if (!ParseInt(item, v)) return false;
        out.push_back(v);
    }
    return true;
}

// The art folder's data folder of a reference ("art:fantasycore/animations/x.txt" -> "art:fantasycore/").
std::string DataFolderOf(const std::string& reference) {
    const size_t slash = reference.find('/', 4);
    return slash == std::string::npos ? "art:" : reference.substr(0, slash + 1);
}

// The lines of a file without comments, blank ends and carriage returns.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        // A blank or comment line stays as an empty string: the readers count entries to name the
        // line of an error.
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first));
    }
    return lines;
}

// Takes x, y, width, height and the origin's x and y from the six numbers at index at. The origin
// may be negative; whether the frame fits its sheet is left to CutFrame.
bool Frame(const std::vector<s32>& v, size_t at, ArtFrame& f) {
    if (v.size() < at + 6 || v[at + 2] <= 0 || v[at + 3] <= 0 || v[at] < 0 || v[at + 1] < 0) return false;
    f = {v[at], v[at + 1], v[at + 2], v[at + 3], v[at + 4], v[at + 5]};
    return true;
}

}  // namespace

const ArtFrame* ArtAnimation::Find(const std::string& section, s32 frame, s32 direction) const {
    auto s = m_Sections.find(section);
    if (s == m_Sections.end()) return nullptr;
    auto f = s->second.find({frame, direction});
    return f == s->second.end() ? nullptr : &f->second;
}

bool ReadArtAnimation(Context& ctx, const std::string& reference, ArtAnimation& out) {
    const std::string text = ctx.Read(reference);
    if (text.empty()) return false;
    std::string section;
    u32 number = 0;
    std::vector<s32> v;
    for (const std::string& line : Lines(text)) {
        ++number;
        const std::string where = reference + ":" + std::to_string(number);
        if (line.rfind("image=", 0) == 0) {
            out.m_Image = DataFolderOf(reference) + line.substr(6);
        } else if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        } else if (line.rfind("frame=", 0) == 0) {
            ArtFrame f;
            // A line holds frame, direction and Frame's six numbers: "frame=3,2,64,0,32,48,16,40"
            // is frame 3, direction 2, 32 by 48 pixels at (64, 0). The count is tested before v[1]
            // is read. A repeated frame and direction replaces the earlier one.
            if (section.empty() || !Integers(line.substr(6), v) || v.size() != 8 || !Frame(v, 2, f) || v[1] < 0 ||
                v[1] > 7)
                return ctx.Error(where, "is not a frame line");
            out.m_Sections[section][{v[0], v[1]}] = f;
        }
    }
    if (out.m_Image.empty()) return ctx.Error(reference, "names no image");
    return true;
}

bool ReadArtTiles(Context& ctx, const std::string& reference, std::string& image, std::map<s32, ArtFrame>& tiles) {
    const std::string text = ctx.Read(reference);
    if (text.empty()) return false;
    u32 number = 0;
    std::vector<s32> v;
    for (const std::string& line : Lines(text)) {
        ++number;
        if (line.rfind("img=", 0) == 0) image = DataFolderOf(reference) + line.substr(4);
        if (line.rfind("tile=", 0) != 0) continue;
        ArtFrame f;
        if (!Integers(line.substr(5), v) || v.size() != 7 || !Frame(v, 1, f))
            return ctx.Error(reference + ":" + std::to_string(number), "is not a tile line");
        tiles[v[0]] = f;
    }
    if (image.empty()) return ctx.Error(reference, "names no image");
    return true;
}

ArtCut CutFrame(const Canvas& sheet, const ArtFrame& f, f32 scale) {
    ArtCut cut;
    if (f.m_X > sheet.Width() - f.m_Width || f.m_Y > sheet.Height() - f.m_Height) return cut;
    // Sizes round to the nearest pixel, so 25 at scale 0.5 gives 13, and never fall below 1, so a
    // small frame does not vanish.
    const s32 w = std::max(1, s32(f.m_Width * scale + 0.5f)), h = std::max(1, s32(f.m_Height * scale + 0.5f));
    cut.m_Picture = Canvas(w, h);
    if (scale == 1.0f) {
        for (s32 y = 0; y < h; ++y)
            for (s32 x = 0; x < w; ++x) cut.m_Picture.Set(x, y, sheet.At(f.m_X + x, f.m_Y + y));
    } else {
        cut.m_Picture.Draw(sheet, f.m_X, f.m_Y, f.m_Width, f.m_Height, 0, 0, w, h);
    }
    cut.m_OriginX = s32(f.m_OriginX * scale + 0.5f);
    cut.m_OriginY = s32(f.m_OriginY * scale + 0.5f);
    return cut;
}

ArtCut Stack(const std::vector<const ArtCut*>& layers) {
    s32 left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const ArtCut* c : layers) {
        if (!c || c->Empty()) continue;
        const s32 l = -c->m_OriginX, t = -c->m_OriginY;
        const s32 r = l + c->m_Picture.Width(), b = t + c->m_Picture.Height();
        // The first cut sets the box, since starting from zeros would stretch it to the origin.
        // Widths 10 and 8 with origins 4 and 1 span -4 to 6 and -1 to 7: the result is 11 wide
        // with origin 4, and the second cut is drawn at x = 3.
        left = any ? std::min(left, l) : l;
        top = any ? std::min(top, t) : t;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::max(bottom, b) : b;
        any = true;
    }
    ArtCut out;
    if (!any) return out;
    out.m_Picture = Canvas(right - left, bottom - top);
    out.m_OriginX = -left;
    out.m_OriginY = -top;
    for (const ArtCut* c : layers) {
        if (!c || c->Empty()) continue;
        const s32 dx = out.m_OriginX - c->m_OriginX, dy = out.m_OriginY - c->m_OriginY;
        for (s32 y = 0; y < c->m_Picture.Height(); ++y)
            for (s32 x = 0; x < c->m_Picture.Width(); ++x) {
                const u32 p = c->m_Picture.At(x, y);
                if (p >> 24) out.m_Picture.Blend(dx + x, dy + y, p);
            }
    }
    return out;
}

// The box is relative to the origin, and right and bottom lie one past the last visible pixel: a
// lone pixel at x = 5 with origin 4 gives left 1, right 2. When no alpha is above the threshold,
// the four values are left untouched.
bool VisibleBounds(const ArtCut& cut, s32& left, s32& top, s32& right, s32& bottom, u32 threshold) {
    bool any = false;
    for (s32 y = 0; y < cut.m_Picture.Height(); ++y)
        for (s32 x = 0; x < cut.m_Picture.Width(); ++x) {
            if ((cut.m_Picture.At(x, y) >> 24) <= threshold) continue;
            const s32 px = x - cut.m_OriginX, py = y - cut.m_OriginY;
            left = any ? std::min(left, px) : px;
            top = any ? std::min(top, py) : py;
            right = any ? std::max(right, px + 1) : px + 1;
            bottom = any ? std::max(bottom, py + 1) : py + 1;
            any = true;
        }
    return any;
}

// The box given is relative to the origin and is first narrowed to the visible pixels, so the
// result can be smaller than asked. The origin keeps its place even outside the new picture: a
// left edge of 3 gives origin -3.
ArtCut Crop(const ArtCut& cut, s32 left, s32 top, s32 right, s32 bottom) {
    ArtCut out;
    s32 l = 0, t = 0, r = 0, b = 0;
    if (!VisibleBounds(cut, l, t, r, b, 0)) return out;
    l = std::max(l, left);
    t = std::max(t, top);
    r = std::min(r, right);
    b = std::min(b, bottom);
    if (l >= r || t >= b) return out;
    out.m_Picture = Canvas(r - l, b - t);
    out.m_OriginX = -l;
    out.m_OriginY = -t;
    bool visible = false;
    for (s32 y = t; y < b; ++y)
        for (s32 x = l; x < r; ++x) {
            const u32 p = cut.m_Picture.At(x + cut.m_OriginX, y + cut.m_OriginY);
            out.m_Picture.Set(x - l, y - t, p);
            // Faint pixels are copied, but a crop with no alpha above 16 comes back empty.
            visible |= (p >> 24) > 16;
        }
    if (!visible) return ArtCut();
    return out;
}

// Folds sixteen directions into the eight of the sheets, two to each, shifted by one: 0 and 1 give
// 1, 2 gives 2, 14 and 15 wrap to 0. The mask brings other values into range first, so 16 counts
// as 0 and -1 as 15.
s32 ArtDirectionOf(s32 direction) { return (1 + (direction & 15) / 2) % 8; }

}  // namespace VekContent
