// ot_icongen OUTDIR: draws every prop icon, the interface images, the effect textures and the
// game's own icon (three sizes) as PNG files under OUTDIR/Textures. Deterministic: the same pictures on every run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/IconCanvas.h"

using namespace ot::tools;

namespace {

// Side of the icon canvases in pixels. The drawing functions place their parts at fixed
// coordinates around (64, 64), so this cannot change without redrawing them.
constexpr int kIcon = 128;
const Rgba kInk{0.08f, 0.07f, 0.06f, 1.0f};  // outline colour of every prop
constexpr float kInkWidth = 2.5f;

// Splits a 0xRRGGBB number into channels from 0 to 1, with the alpha given apart: 0xc98a4b becomes
// about 0.79, 0.54 and 0.29.
Rgba Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

/// Top-lit shading across a part: light edge, base, dark edge.
Paint Shade(P2 top, P2 bottom, unsigned light, unsigned dark) {
    // Two points with the same x give a purely vertical gradient. Linear clamps, so everything
    // above top has the plain light colour and everything below bottom the plain dark one.
    return Linear(top, Hex(light), bottom, Hex(dark));
}

/// A part drawn with the shared outline, a top-lit gradient and a thin highlight line.
void Part(IconCanvas& c, const Shape& s, P2 top, P2 bottom, unsigned light, unsigned dark) {
    // The gradient points are canvas coordinates and are not turned with the shape, so a turned
    // part is still lit from the top of the picture.
    c.FillOutlined(s, Shade(top, bottom, light, dark), kInk, kInkWidth);
}

// --- prop icons: each drawn level in local coordinates, then turned to a diagonal ------------

void Shotgun(IconCanvas& c) {
    const P2 pivot{64, 64};
    const float turn = -28.0f;
    // All parts of the gun go through R, so they can be laid out level and still turn together
    // about one pivot. The negative angle lifts the muzzle: the barrel's end at (120, 58) lands
    // near (111, 32).
    auto R = [&](Shape s) { return Rotate(std::move(s), pivot, turn); };
    const Shape stock = R(Polygon({{8, 62}, {38, 58}, {40, 72}, {14, 84}, {6, 80}}));
    const Shape receiver = R(Box({48, 62}, 12, 7, 2));
    const Shape barrelTop = R(Box({86, 58}, 34, 3.2f, 1.5f));
    const Shape barrelLow = R(Box({84, 65}, 30, 3.2f, 1.5f));
    const Shape pump = R(Box({80, 67}, 12, 4.5f, 3));
    const Shape guard = R(Subtract(Circle({46, 72}, 6), Circle({46, 72}, 3.5f)));
    const Shape trigger = R(Box({45, 72}, 1.2f, 4, 0.8f));
    // The parts are joined so that they cast one shadow. Shadows drawn part by part would add up
    // where they overlap and would fall on parts already painted.
    const Shape whole = Union(Union(Union(stock, receiver), Union(barrelTop, barrelLow)), Union(pump, guard));
    c.DropShadow(whole, 3, 4, 0.35f);
    // Drawing order is depth order: the receiver, stock and pump come after the barrels and the
    // guard, so they cover the places where the parts meet.
    Part(c, barrelLow, {0, 40}, {0, 90}, 0x9aa3ad, 0x3b4148);
    Part(c, barrelTop, {0, 40}, {0, 90}, 0xb8c0c8, 0x4a5058);
    Part(c, guard, {0, 60}, {0, 90}, 0x6d737a, 0x2c3035);
    c.Fill(trigger, kInk);
    Part(c, receiver, {0, 50}, {0, 80}, 0x7b828a, 0x2f3338);
    Part(c, stock, {0, 50}, {0, 90}, 0xc98a4b, 0x6b3f1d);
    Part(c, pump, {0, 55}, {0, 80}, 0xb5763d, 0x5e3517);
    // The pump spans x = 80 - 12 = 68 to 92 before the turn, so the grooves at 74, 79 and 84 stay
    // on it.
    for (float x : {74.0f, 79.0f, 84.0f}) c.Fill(R(Box({x, 67}, 0.7f, 3.5f)), Hex(0x4a2a10, 0.8f));  // pump grooves
    const Shape shine = R(Segment({58, 56.5f}, {116, 56.5f}, 0.8f));
    c.Fill(shine, Rgba{1, 1, 1, 0.6f});
}

void Rpg(IconCanvas& c) {
    const P2 pivot{64, 64};
    auto R = [&](Shape s) { return Rotate(std::move(s), pivot, -30.0f); };
    // Neighbouring parts overlap by two units so that no gap opens between them: the tube runs
    // from 58 - 40 = 18 to 98, while the flare ends at 20 and the warhead starts at 96.
    const Shape tube = R(Box({58, 64}, 40, 7, 3));
    const Shape flare = R(Polygon({{10, 55}, {20, 58}, {20, 70}, {10, 73}}));
    const Shape warhead = R(Polygon({{96, 64}, {104, 52}, {118, 58}, {124, 64}, {118, 70}, {104, 76}}));
    const Shape sight = R(Box({60, 52}, 7, 4, 1.5f));
    const Shape grip = R(Polygon({{44, 70}, {52, 70}, {50, 88}, {42, 88}}));
    const Shape grip2 = R(Polygon({{70, 70}, {78, 70}, {77, 84}, {70, 84}}));
    const Shape whole = Union(Union(Union(tube, flare), Union(warhead, sight)), Union(grip, grip2));
    c.DropShadow(whole, 3, 4, 0.35f);
    Part(c, grip, {0, 70}, {0, 90}, 0x4b4f3a, 0x23251a);
    Part(c, grip2, {0, 70}, {0, 90}, 0x4b4f3a, 0x23251a);
    Part(c, flare, {0, 50}, {0, 80}, 0x59603f, 0x2a2e1c);
    Part(c, tube, {0, 52}, {0, 76}, 0x8d9a5b, 0x3e4626);
    Part(c, sight, {0, 46}, {0, 58}, 0x55585c, 0x222427);
    // Painted after the tube so that it covers the tube's front end; the flare was painted before
    // the tube and is partly covered by it.
    Part(c, warhead, {0, 50}, {0, 80}, 0x7f8f3c, 0x34401a);
    c.Fill(R(Box({103, 64}, 1.5f, 10)), Hex(0x2a2e1c, 0.9f));
    c.Fill(R(Circle({119, 64}, 2.5f)), Hex(0xd0d0c0));
    // The bands have a half height of 7.5 against the tube's 7, so they reach slightly over its
    // edge onto the outline.
    for (float x : {36.0f, 80.0f}) c.Fill(R(Box({x, 64}, 2, 7.5f)), Hex(0x2f3520, 0.9f));  // bands
    c.Fill(R(Segment({22, 60}, {94, 60}, 1.0f)), Rgba{1, 1, 1, 0.45f});
}

void Pistol(IconCanvas& c) {
    const P2 pivot{64, 64};
    auto R = [&](Shape s) { return Rotate(std::move(s), pivot, -12.0f); };
    const Shape slide = R(Box({68, 46}, 40, 10, 3));
    const Shape frame = R(Box({62, 58}, 30, 5, 2));
    const Shape grip = R(Polygon({{38, 56}, {60, 56}, {54, 104}, {30, 104}, {28, 96}}));
    // The hole sits 2 units higher than the outer box. Both start at y = 61, so the guard is open
    // at the top, where the frame covers it, with sides 3 units thick and a base 4 units thick.
    const Shape guard = R(Subtract(Box({68, 70}, 11, 9, 6), Box({68, 68}, 8, 7, 5)));
    const Shape trigger = R(Box({66, 68}, 1.5f, 5, 1));
    const Shape hammer = R(Box({26, 42}, 4, 5, 1.5f));
    const Shape whole = Union(Union(Union(slide, frame), Union(grip, guard)), hammer);
    c.DropShadow(whole, 3, 4, 0.35f);
    Part(c, hammer, {0, 36}, {0, 48}, 0x5d636a, 0x25282c);
    Part(c, grip, {0, 56}, {0, 104}, 0x6f4a2c, 0x2e1c0e);
    // One fixed span fits all three lines although the grip slants: at y = 70 its left edge is at
    // 34.5, and at y = 90 its right edge is at about 55.8.
    for (float y : {70.0f, 80.0f, 90.0f}) c.Fill(R(Segment({36, y}, {52, y}, 0.8f)), Hex(0x22140a, 0.7f));
    Part(c, guard, {0, 60}, {0, 80}, 0x50555b, 0x1f2225);
    c.Fill(trigger, kInk);
    Part(c, frame, {0, 52}, {0, 64}, 0x4d5258, 0x1e2124);
    Part(c, slide, {0, 36}, {0, 56}, 0xc7ced6, 0x5a6169);
    for (float x : {36.0f, 40.0f, 44.0f}) c.Fill(R(Box({x, 46}, 0.8f, 7)), Hex(0x40454b, 0.8f));  // serrations
    c.Fill(R(Circle({106, 46}, 3)), kInk);                                                        // muzzle
    c.Fill(R(Segment({34, 39}, {104, 39}, 0.9f)), Rgba{1, 1, 1, 0.6f});
}

void Fireball(IconCanvas& c) {
    const P2 core{58, 72};
    // Flame tongues trail up and to the right of the ball, as if it flies down-left.
    Shape flame = Circle(core, 30);
    const P2 tips[] = {{112, 14}, {92, 8}, {118, 38}, {72, 16}, {116, 60}};
    const float widths[] = {15, 12, 12, 10, 10};
    for (int i = 0; i < 5; ++i) {
        // Each tongue starts a fifth of the way from the core to its tip, which keeps both base
        // corners hidden inside the ball of radius 30. For the first tip, (112, 14), the base is
        // (68.8, 60.4).
        const P2 base{core.x + (tips[i].x - core.x) * 0.2f, core.y + (tips[i].y - core.y) * 0.2f};
        flame = Union(flame, Polygon({{base.x - widths[i], base.y + widths[i] * 0.6f},
                                      tips[i],
                                      {base.x + widths[i] * 0.6f, base.y + widths[i]}}));
    }
    // The layers go from wide and faint to small and bright. This circle has a radius of 44 and a
    // softness of 14, so it fades out between 37 and 51 from the core, and the flame then covers
    // its middle.
    c.Fill(Grow(Circle(core, 34), 10), Rgba{1.0f, 0.45f, 0.1f, 0.25f}, 14);  // glow
    c.FillOutlined(flame, Radial(core, 70, Hex(0xffb000), Hex(0xc81e00)), Hex(0x5a0a00), 2.0f);
    // Shrinking the flame by 6 leaves a rim of the darker layer visible, and the zero alpha of the
    // outer colour lets this layer melt into that one away from the core.
    c.Fill(Grow(flame, -6), Radial(core, 55, Hex(0xfff070), Hex(0xff6a00, 0.0f)));
    c.Fill(Circle(core, 22), Radial({core.x - 6, core.y - 6}, 26, Hex(0xffffff), Hex(0xffd040)));
    c.Fill(Circle({core.x - 8, core.y - 9}, 6), Rgba{1, 1, 1, 0.8f}, 3);
}

/// A paper talisman: yellow slip, red double border, a red seal at the top; `sign` draws the rest.
void Talisman(IconCanvas& c, const std::function<void(IconCanvas&)>& sign) {
    // The slip, its borders and its seal are all turned by the same 8 degrees about the canvas
    // centre, so they stay aligned. The sign receives the plain canvas and has to apply the same
    // turn itself.
    const Shape paper = Rotate(Box({64, 64}, 30, 54, 2), {64, 64}, 8);
    c.DropShadow(paper, 3, 5, 0.35f);
    c.FillOutlined(paper, Linear({40, 10}, Hex(0xfff1a0), {90, 120}, Hex(0xe2b832)), Hex(0x3a2808), 2.5f);
    c.Fill(Outline(Rotate(Box({64, 64}, 25, 49, 1), {64, 64}, 8), 2.0f), Hex(0xc4161c));
    c.Fill(Outline(Rotate(Box({64, 64}, 21, 45, 1), {64, 64}, 8), 1.0f), Hex(0xc4161c, 0.8f));
    c.Fill(Rotate(Circle({64, 28}, 8), {64, 64}, 8), Hex(0xc4161c));
    // The square's own 45 degrees make it a diamond in the slip's axes; with the slip's 8 it
    // stands at 53 on the canvas.
    c.Fill(Rotate(Box({64, 28}, 4, 4, 0.5f, 45), {64, 64}, 8), Hex(0xffe680));
    sign(c);
}

void ThunderCharm(IconCanvas& c) {
    Talisman(c, [](IconCanvas& k) {
        const Shape bolt =
            Rotate(Polygon({{70, 40}, {50, 70}, {62, 70}, {52, 100}, {80, 62}, {67, 62}, {78, 40}}), {64, 64}, 8);
        // Grown by 4 with a softness of 4, the glow keeps full strength up to 2 units outside the
        // bolt and is gone at 6. It has to come first, or it would tint the bolt.
        k.Fill(Grow(bolt, 4), Rgba{0.3f, 0.6f, 1.0f, 0.35f}, 4);
        k.FillOutlined(bolt, Linear({60, 40}, Hex(0xff4a3a), {60, 100}, Hex(0xa00c12)), Hex(0x4a0508), 1.5f);
    });
}

void EarthCharm(IconCanvas& c) {
    Talisman(c, [](IconCanvas& k) {
        // A stone wall of three brick courses under a mountain peak.
        const P2 pv{64, 64};
        const Shape peak = Rotate(Polygon({{44, 70}, {60, 44}, {68, 56}, {74, 48}, {86, 70}}), pv, 8);
        k.FillOutlined(peak, Linear({64, 44}, Hex(0xa0703c), {64, 70}, Hex(0x5a3816)), Hex(0x3a2008), 1.5f);
        const float rows[] = {76, 85, 94};
        for (int r = 0; r < 3; ++r) {
            // Only the middle row shifts. Its 6 units are about half of the 12.5 between bricks,
            // so the upright joints of neighbouring rows do not line up.
            const float shift = (r % 2) * 6.0f;
            for (int i = 0; i < 3; ++i) {
                const float x = 48 + shift + static_cast<float>(i) * 12.5f;
                // Keeps the wall from running past the slip. The furthest brick, in the shifted
                // row, is at 48 + 6 + 25 = 79, and 79 + 5 = 84 stays within the limit of 86.
                if (x + 5 > 86) continue;
                const Shape brick = Rotate(Box({x, rows[r]}, 5.5f, 3.6f, 1), pv, 8);
                k.FillOutlined(brick, Linear({0, rows[r] - 4}, Hex(0xb07a46), {0, rows[r] + 4}, Hex(0x6b4320)),
                               Hex(0x3a2008), 1.0f);
            }
        }
    });
}

void Grenade(IconCanvas& c) {
    const Shape body = Ellipse({60, 76}, 30, 36);
    const Shape cap = Box({60, 36}, 11, 8, 2);
    const Shape lever = Polygon({{66, 30}, {88, 34}, {92, 50}, {86, 82}, {82, 80}, {86, 52}, {82, 40}, {66, 38}});
    const Shape ring = Subtract(Circle({40, 30}, 10), Circle({40, 30}, 6.5f));
    const Shape whole = Union(Union(body, cap), Union(lever, ring));
    c.DropShadow(whole, 3, 5, 0.35f);
    // The ring goes down first and the lever last, so the body and cap cover the lower layers and
    // the lever lies over both.
    Part(c, ring, {0, 20}, {0, 40}, 0xd8d8d0, 0x7a7a70);
    Part(c, body, {30, 40}, {90, 112}, 0x8a9a4a, 0x2f3a14);
    // Grooves of the pineapple body.
    for (float y : {60.0f, 76.0f, 92.0f}) c.Fill(Intersect(body, Box({60, y}, 40, 1.3f)), Hex(0x1f2608, 0.8f));
    // The bars reach 40 units each way from the body's centre, beyond its half height of 36, and
    // Intersect trims them to the curved edge.
    for (float x : {44.0f, 60.0f, 76.0f}) c.Fill(Intersect(body, Box({x, 76}, 1.3f, 40)), Hex(0x1f2608, 0.8f));
    Part(c, cap, {0, 28}, {0, 44}, 0xb0b4b8, 0x50545a);
    Part(c, lever, {70, 30}, {90, 80}, 0xc4c8cc, 0x5a5e64);
    c.Fill(Circle({48, 60}, 7), Rgba{1, 1, 1, 0.35f}, 5);
}

void Plasma(IconCanvas& c) {
    const P2 pivot{64, 64};
    auto R = [&](Shape s) { return Rotate(std::move(s), pivot, -22.0f); };
    const Shape body = R(Box({56, 60}, 34, 12, 8));
    const Shape nose = R(Polygon({{88, 50}, {112, 56}, {112, 64}, {88, 70}}));
    const Shape grip = R(Polygon({{40, 68}, {54, 68}, {50, 98}, {36, 98}}));
    const Shape tank = R(Box({56, 44}, 18, 5, 5));
    const Shape whole = Union(Union(body, nose), Union(grip, tank));
    c.DropShadow(whole, 3, 5, 0.35f);
    Part(c, grip, {0, 68}, {0, 98}, 0x3c4450, 0x141820);
    Part(c, body, {0, 48}, {0, 72}, 0xe8eef5, 0x7d8896);
    Part(c, nose, {0, 50}, {0, 70}, 0xb8c2ce, 0x56606c);
    // Glowing coil along the body and at the muzzle.
    c.Fill(R(Box({56, 60}, 26, 5, 5)), Rgba{0.2f, 0.8f, 1.0f, 0.35f}, 6);
    // The two points differ only in x, so the colour runs along the gun, from x = 30 to x = 84 on
    // the canvas. Being a paint, it does not follow the turn of the shape.
    c.Fill(R(Box({56, 60}, 24, 3, 3)), Linear({30, 0}, Hex(0x7ff6ff), {84, 0}, Hex(0x1aa0ff)));
    for (float x : {38.0f, 48.0f, 58.0f, 68.0f, 78.0f}) c.Fill(R(Box({x, 60}, 1.2f, 6.5f, 0.5f)), Hex(0x2a3440));
    // Painted after the body because the two overlap: the tank reaches down to y = 49 and the body
    // begins at 48.
    Part(c, tank, {0, 38}, {0, 50}, 0x3ad0ff, 0x0a4a8a);
    c.Fill(R(Circle({114, 60}, 9)), Rgba{0.3f, 0.9f, 1.0f, 0.45f}, 6);
    c.Fill(R(Circle({114, 60}, 4)), Hex(0xe0ffff));
    c.Fill(R(Segment({28, 51}, {84, 51}, 0.9f)), Rgba{1, 1, 1, 0.7f});
}

void NinjaDart(IconCanvas& c) {
    const P2 ctr{64, 64};
    std::vector<P2> star;
    for (int i = 0; i < 8; ++i) {
        // Eight corners 45 degrees apart, with radii alternating between 54 and 14, make a star
        // with four points. The extra 15 degrees tilt it, so the first tip lies near (116, 78).
        const float r = (i % 2 == 0) ? 54.0f : 14.0f;
        const float a = (static_cast<float>(i) * 45.0f + 15.0f) * 3.14159265f / 180.0f;
        star.push_back({ctr.x + r * std::cos(a), ctr.y + r * std::sin(a)});
    }
    const Shape blade = Subtract(Polygon(star), Circle(ctr, 7));
    c.DropShadow(blade, 3, 5, 0.35f);
    c.FillOutlined(blade, Linear({20, 20}, Hex(0xe6eaee), {108, 108}, Hex(0x4a525a)), kInk, kInkWidth);
    // A bevel line from the centre to each point.
    for (int i = 0; i < 8; i += 2) c.Fill(Segment(ctr, star[static_cast<std::size_t>(i)], 0.8f), Rgba{1, 1, 1, 0.5f});
    // A band 3 wide around radius 9 covers 7.5 to 10.5, a collar just outside the hole of radius
    // 7.
    c.Fill(Outline(Circle(ctr, 9), 3), Hex(0x2a2f35));
}

void Gatling(IconCanvas& c) {
    const P2 pivot{64, 64};
    auto R = [&](Shape s) { return Rotate(std::move(s), pivot, -20.0f); };
    const Shape housing = R(Box({40, 62}, 20, 16, 5));
    const Shape handle = R(Subtract(Box({40, 40}, 14, 9, 4), Box({40, 42}, 10, 5, 2)));
    const Shape ammo = R(Box({38, 92}, 14, 10, 2));
    Shape barrels = R(Box({86, 54}, 32, 3.2f, 1.5f));
    barrels = Union(barrels, R(Box({86, 62}, 32, 3.2f, 1.5f)));
    barrels = Union(barrels, R(Box({86, 70}, 32, 3.2f, 1.5f)));
    const Shape whole = Union(Union(housing, handle), Union(ammo, barrels));
    c.DropShadow(whole, 3, 5, 0.35f);
    // The barrels are painted one by one, not as the joined shape used for the shadow, so each
    // gets its own outline and a gradient centred on its own height.
    for (float y : {70.0f, 62.0f, 54.0f})
        Part(c, R(Box({86, y}, 32, 3.2f, 1.5f)), {0, y - 4}, {0, y + 4}, 0xaab2ba, 0x3c4248);
    // The clamps span y = 50 to 74, just past the outer barrels' edges at 50.8 and 73.2, and lie
    // on top of all three.
    for (float x : {72.0f, 100.0f}) Part(c, R(Box({x, 62}, 3, 12, 1.5f)), {0, 50}, {0, 74}, 0x6a7078, 0x2a2e33);
    Part(c, handle, {0, 30}, {0, 50}, 0x50555c, 0x202326);
    Part(c, ammo, {0, 82}, {0, 102}, 0x7a8a40, 0x343e16);
    // The belt of brass rounds from the ammo box into the gun.
    for (int i = 0; i < 5; ++i) {
        // Each round is 4 units to the right of the last and 3 higher, running from (48, 84) to
        // (64, 72). The housing is painted afterwards and hides the parts of the rounds that it
        // overlaps.
        const float x = 48 + static_cast<float>(i) * 4.0f;
        const float y = 84 - static_cast<float>(i) * 3.0f;
        Part(c, R(Box({x, y}, 1.6f, 4.5f, 1)), {0, y - 4}, {0, y + 4}, 0xf3cf5a, 0x9a6a10);
    }
    Part(c, housing, {0, 46}, {0, 78}, 0x6c737b, 0x24282c);
    c.Fill(R(Segment({24, 50}, {56, 50}, 0.9f)), Rgba{1, 1, 1, 0.5f});
    c.Fill(R(Circle({40, 62}, 5)), Hex(0x2a2e33));
}

// --- interface images -------------------------------------------------------------------------

void JoystickBase(IconCanvas& c) {
    const P2 ctr{64, 64};
    c.Fill(Circle(ctr, 62), Radial(ctr, 62, Hex(0x000000, 0.15f), Hex(0x000000, 0.45f)));
    c.Fill(Outline(Circle(ctr, 60), 3), Hex(0xffffff, 0.7f));
    c.Fill(Outline(Circle(ctr, 40), 1.5f), Hex(0xffffff, 0.25f));
    // Four chevrons pointing out.
    const float arms[][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& a : arms) {
        const P2 tip{ctr.x + a[0] * 54, ctr.y + a[1] * 54};
        // Swapping the components gives a direction across the arm, which works because one of
        // them is zero in each arm. For {0, -1} the tip is (64, 10) and the back corners are (56,
        // 18) and (72, 18).
        const P2 side{a[1] * 8, a[0] * 8};
        const P2 back{ctr.x + a[0] * 46, ctr.y + a[1] * 46};
        c.Fill(Polygon({tip, {back.x + side.x, back.y + side.y}, {back.x - side.x, back.y - side.y}}),
               Hex(0xffffff, 0.7f));
    }
}

void JoystickKnob(IconCanvas& c) {
    const P2 ctr{64, 64};
    c.DropShadow(Circle(ctr, 54), 3, 6, 0.3f);
    // The gradient starts up and to the left of the disc's centre, so the knob darkens towards the
    // lower right. The furthest point of the disc is about 79 away, so the radius of 80 spreads
    // the shading over all of it.
    c.Fill(Circle(ctr, 56), Radial({50, 46}, 80, Hex(0xffffff, 0.95f), Hex(0x9aa4ae, 0.9f)));
    c.Fill(Outline(Circle(ctr, 55), 3), Hex(0x505860, 0.8f));
    c.Fill(Circle({48, 44}, 14), Rgba{1, 1, 1, 0.5f}, 8);
}

void ButtonBackground(IconCanvas& c) {
    const Shape s = Box({64, 64}, 60, 60, 22);
    c.Fill(s, Linear({0, 4}, Hex(0xffffff), {0, 124}, Hex(0xc8ccd2)));
    // The band is inset by half its width: 58.5 + 1.5 = 60 and a corner radius of 20.5 + 1.5 = 22
    // match the fill exactly, so the border ends where the button ends.
    c.Fill(Outline(Box({64, 64}, 58.5f, 58.5f, 20.5f), 3), Hex(0x6a7078));
    c.Fill(Box({64, 30}, 50, 20, 16), Rgba{1, 1, 1, 0.35f}, 6);
}

void SlotFrame(IconCanvas& c) {
    c.Fill(Box({64, 64}, 60, 60, 12), Hex(0x1a1410, 0.35f));
    // The band covers half sizes from 55 to 61, one unit beyond the backing's 60, so the backing
    // does not stick out around the frame.
    c.Fill(Outline(Box({64, 64}, 58, 58, 11), 6), Linear({0, 0}, Hex(0xf0d48a), {0, 128}, Hex(0x8a6420)));
    c.Fill(Outline(Box({64, 64}, 52, 52, 8), 1.5f), Hex(0x3a2a10, 0.7f));
}

void CooldownDisc(IconCanvas& c) {
    c.Fill(Circle({64, 64}, 62), Hex(0x000000, 0.6f));
}

void Coin(IconCanvas& c) {
    const P2 ctr{64, 64};
    c.DropShadow(Circle(ctr, 52), 3, 5, 0.35f);
    c.Fill(Circle(ctr, 54), Radial({48, 44}, 90, Hex(0xffe27a), Hex(0xc88a10)));
    c.Fill(Outline(Circle(ctr, 53), 4), Hex(0x7a5206));
    c.Fill(Outline(Circle(ctr, 40), 3), Hex(0xa06c0a, 0.8f));
    // The square hole of an old copper coin.
    c.Fill(Box(ctr, 12, 12, 1), Hex(0x7a5206));
    // The lighter square leaves a dark edge of 12 - 8 = 4 units around it, which sets the hole off
    // from the face.
    c.Fill(Box(ctr, 8, 8, 1), Hex(0xf6cf52));
    c.Fill(Circle({46, 42}, 12), Rgba{1, 1, 1, 0.45f}, 8);
}

void WhiteSquare(IconCanvas& c) {
    // The half sizes of 8 carry the box 4 units past each side of the 8 by 8 canvas, so the edge
    // pixels are fully covered and stay opaque.
    c.Fill(Box({4, 4}, 8, 8), Hex(0xffffff));
}

// --- effect textures --------------------------------------------------------------------------

void Beam(IconCanvas& c) {
    // A glowing band that repeats along its length; bright pulses show it scrolling.
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    // The band's half length is the whole width, so both ends are fully covered and do not fade
    // where the texture repeats. Across, it stops at 0.45 of the height on each side of the
    // middle.
    c.Fill(Box({w / 2, h / 2}, w, h * 0.45f), [&](P2 p) {
        const float across = std::abs(p.y - h / 2) / (h / 2);
        // Two whole cosine periods fit the width, so the left and right edges match when tiled.
        // The pulse varies between 0.2 and 1.
        const float pulse = 0.6f + 0.4f * std::cos(p.x / w * 2.0f * 3.14159265f * 2.0f);
        // The core falls off much faster than the glow, giving a thin white line in a wide blue
        // haze. Halfway out, at across = 0.5, the core is about 0.01 while the glow is about 0.47
        // times the pulse.
        const float core = std::exp(-across * across * 18.0f);
        const float glow = std::exp(-across * across * 3.0f) * pulse;
        return Rgba{0.4f + 0.6f * core, 0.8f + 0.2f * core, 1.0f, std::min(1.0f, core + glow * 0.8f)};
    });
}

void ParticleDot(IconCanvas& c) {
    // Only the alpha changes along the radius and the colour stays white, so the faded rim does
    // not turn grey.
    c.Fill(Circle({32, 32}, 31), Radial({32, 32}, 31, Hex(0xffffff), Hex(0xffffff, 0.0f)));
}

// --- town surfaces ----------------------------------------------------------------------------
// Near-white detail maps that tile seamlessly; the renderer multiplies them by each surface's
// colour and lays them over the world, so one map serves every street or pavement.

/// A hash of a lattice point, wrapped to `period` cells so the noise tiles.
float Lattice(int x, int y, int period, unsigned seed) {
    // The second remainder brings negative coordinates into range as well: with a period of 8, -1
    // becomes 7 and 8 becomes 0. Equal wrapped coordinates hash alike, which is what lets opposite
    // edges meet.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic wraps on overflow, which the large multipliers rely on; signed numbers
    // would make the overflow undefined. The shifts fold high bits into the low 16 that are kept,
    // so the result lies between 0 and 1.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

/// Smooth value noise in [0, 1] over a canvas of side `size`, with `period` cells across it.
float ValueNoise(P2 p, float size, int period, unsigned seed) {
    const float fx = p.x / size * static_cast<float>(period);
    const float fy = p.y / size * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    // Easing the weights makes the slope zero at the cell borders, so the grid does not show as
    // creases: 0.25 becomes about 0.156, while 0.5 stays 0.5.
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    // Blends along x on the cell's upper edge, then on its lower edge, and then between the two
    // along y. In the last column x0 + 1 equals period and Lattice wraps it to 0, so the noise
    // runs on smoothly into the next tile.
    const float a =
        Lattice(x0, y0, period, seed) + (Lattice(x0 + 1, y0, period, seed) - Lattice(x0, y0, period, seed)) * sx;
    const float b = Lattice(x0, y0 + 1, period, seed) +
                    (Lattice(x0 + 1, y0 + 1, period, seed) - Lattice(x0, y0 + 1, period, seed)) * sx;
    return a + (b - a) * sy;
}

// An opaque grey. The clamp lets the surface functions add and subtract their details without
// keeping the sum in range themselves.
Rgba Grey(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return Rgba{v, v, v, 1.0f};
}

void Asphalt(IconCanvas& c) {
    // Fine grain, soft patches of wear and a few thin cracks.
    const float s = static_cast<float>(c.width());
    // The box ends exactly at the canvas edge. The outermost pixel centres lie 0.5 inside it,
    // which gives them a coverage of 0.5 + 0.5 = 1, so the tile has no translucent border.
    c.Fill(Box({s / 2, s / 2}, s / 2, s / 2), [s](P2 p) {
        // With a period equal to the side in pixels, each pixel has its own lattice point, which
        // makes this unsmoothed noise. Each layer uses a different seed so that their patterns do
        // not coincide.
        const float grain = Lattice(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(s), 3u) - 0.5f;
        const float wear = ValueNoise(p, s, 4, 5u) - 0.5f;
        // Cracks run along a noise's mid line, only where a second, coarser noise lets them.
        const float line = std::abs(ValueNoise(p, s, 6, 11u) - 0.5f);
        // The first threshold sets how wide the cracks are, and the second how much of their
        // length is kept.
        const bool cracked = line < 0.008f && ValueNoise(p, s, 2, 13u) > 0.55f;
        const float crack = cracked ? 0.12f : 0.0f;
        // Without a crack the value stays between 0.805 and 0.995, so the clamp in Grey does not
        // flatten the grain.
        return Grey(0.9f + 0.09f * grain + 0.1f * wear - crack);
    });
}

void Paving(IconCanvas& c) {
    // Four by four stones with dark joints, each stone a little lighter or darker.
    const float s = static_cast<float>(c.width());
    const float stone = s / 4.0f;
    c.Fill(Box({s / 2, s / 2}, s / 2, s / 2), [s, stone](P2 p) {
        const int sx = static_cast<int>(p.x / stone);
        const int sy = static_cast<int>(p.y / stone);
        const float jx = std::fmod(p.x, stone);
        const float jy = std::fmod(p.y, stone);
        // Only the left and top sides of a stone carry a joint, so neighbours share one line, also
        // across the tile's edge. With stones of 32 pixels only the pixel centre at 0.5 is below
        // 1.5, so a joint is one pixel wide.
        const bool joint = jx < 1.5f || jy < 1.5f;
        // The period of 4 matches the stones per side, so each of the 16 hashes its own cell.
        // Tones lie between 0.86 and 0.98, well above the joint's 0.66.
        const float tone = 0.86f + 0.12f * Lattice(sx, sy, 4, 17u);
        const float grain =
            0.05f * (Lattice(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(s), 19u) - 0.5f);
        return Grey(joint ? 0.66f : tone + grain);
    });
}

void Grass(IconCanvas& c) {
    // Two octaves of patches and a speckle of blades.
    const float s = static_cast<float>(c.width());
    c.Fill(Box({s / 2, s / 2}, s / 2, s / 2), [s](P2 p) {
        // The weights add up to 1, so the mix stays between 0 and 1. Both periods are whole
        // numbers of cells, which keeps the patches tiling.
        const float patches = 0.6f * ValueNoise(p, s, 3, 23u) + 0.4f * ValueNoise(p, s, 8, 29u);
        const float blade = Lattice(static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(s), 31u);
        // The patches alone give 0.78 to 0.98. A light blade on the brightest patch would reach
        // 1.06, and Grey clamps it to 1.
        return Grey(0.78f + 0.2f * patches + (blade > 0.85f ? 0.08f : 0.0f) - (blade < 0.1f ? 0.08f : 0.0f));
    });
}

/// Value noise that tiles with its own number of cells across (px) and down (py): stretched
/// noise for wood grain.
float StretchedNoise(P2 p, float size, int px, int py, unsigned seed) {
    const float fx = p.x / size * static_cast<float>(px);
    const float fy = p.y / size * static_cast<float>(py);
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float sy = ty * ty * (3.0f - 2.0f * ty);
    auto at = [&](int x, int y) {
        // Lattice wraps both axes to one period, so each axis is wrapped to its own count here
        // first. The period passed on is larger than either wrapped coordinate and leaves it
        // unchanged: with px 2 and py 24 it is 48.
        return Lattice(((x % px) + px) % px, ((y % py) + py) % py, std::max(px, py) * 2, seed);
    };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

/// A fill over the whole canvas (a little beyond it, so the edges are fully covered).
void FillAll(IconCanvas& c, const Paint& paint) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.Fill(Box({w / 2, h / 2}, w / 2 + 2, h / 2 + 2), paint);
}

// Rounds down rather than towards zero as a plain cast does, so -0.5 gives -1 and cells keep the
// same size on both sides of zero.
int Pixel(float v) {
    return static_cast<int>(std::floor(v));
}

void Plaster(IconCanvas& c) {
    // Rough render: a fine grain, soft cloudy tones and a few faint stains.
    const float s = static_cast<float>(c.width());
    FillAll(c, [s](P2 p) {
        const float grain = Lattice(Pixel(p.x), Pixel(p.y), static_cast<int>(s), 41u) - 0.5f;
        const float cloud = 0.6f * ValueNoise(p, s, 4, 43u) + 0.4f * ValueNoise(p, s, 9, 47u) - 0.5f;
        // Only noise above 0.68 leaves a stain, and the cut starts from zero, so a stain has no
        // hard edge. It darkens the wall by at most 0.35 * 0.32, about 0.11.
        const float stain = std::max(ValueNoise(p, s, 3, 53u) - 0.68f, 0.0f);
        return Grey(0.93f + 0.06f * grain + 0.08f * cloud - 0.35f * stain);
    });
}

void Brick(IconCanvas& c) {
    // Eight courses of four bricks in running bond, each brick its own shade, in light mortar.
    const float s = static_cast<float>(c.width());
    const float course = s / 8.0f;
    const float length = s / 4.0f;
    FillAll(c, [s, course, length](P2 p) {
        const int row = Pixel(p.y / course);
        // Odd rows move by half a brick. On a 128-pixel canvas a brick is 32 by 16, so the shift
        // is 16 and shifted can go past the canvas width.
        const float shifted = p.x + (row % 2 == 1 ? length / 2 : 0.0f);
        const int col = Pixel(shifted / length);
        const float jx = std::fmod(shifted, length);
        const float jy = std::fmod(p.y, course);
        if (jx < 2.0f || jy < 2.0f) return Grey(1.0f);  // mortar: the wall's colour, unshaded
        // In an odd row the brick cut by the right edge has col 4, which wraps to 0, the brick at
        // the left edge. Both halves thus get the same tone, and the tile's seam does not show.
        const float tone = 0.66f + 0.22f * Lattice(col % 4, row, 8, 59u);
        const float grain = 0.08f * (Lattice(Pixel(p.x), Pixel(p.y), static_cast<int>(s), 61u) - 0.5f);
        const float lip = jy < 4.0f ? 0.06f : 0.0f;  // the top edge catches the light
        return Grey(tone + grain + lip);
    });
}

void RoofTiles(IconCanvas& c) {
    // Eight rows of staggered tiles; each row darker towards its lower edge, where it overlaps the next.
    const float s = static_cast<float>(c.width());
    const float row = s / 8.0f;
    const float width = s / 8.0f;
    FillAll(c, [s, row, width](P2 p) {
        const int r = Pixel(p.y / row);
        const float shifted = p.x + (r % 2 == 1 ? width / 2 : 0.0f);
        const int col = Pixel(shifted / width);
        const float along = std::fmod(p.y, row) / row;  // 0 at the row's top, 1 at its lower edge
        const float across = std::fmod(shifted, width) / width;
        // The brightness is 1 down the middle of a tile and drops along a parabola to 0.75 at its
        // sides.
        const float round = 1.0f - 0.25f * (2.0f * across - 1.0f) * (2.0f * across - 1.0f);  // a curved tile
        const float tone = 0.78f + 0.14f * Lattice(col % 8, r, 8, 67u);
        // With rows of 16 pixels, the lowest two pixel lines lie past 0.85 and take the flat dark
        // shade. Above them the shade falls gently from about 1 to 0.85.
        const float shade = along > 0.85f ? 0.55f : 1.0f - 0.18f * along;
        // A twentieth of a 16-pixel tile is 0.8 pixels, which only the first pixel centre, at 0.5,
        // falls within, so the gap is one pixel wide.
        const bool gap = across < 0.05f;
        return Grey(gap ? 0.45f : tone * round * shade);
    });
}

void Wood(IconCanvas& c) {
    // Four boards with long grain across the image and dark seams between them.
    const float s = static_cast<float>(c.width());
    const float board = s / 4.0f;
    FillAll(c, [s, board](P2 p) {
        const int b = Pixel(p.y / board);
        const float seam = std::fmod(p.y, board);
        if (seam < 1.5f) return Grey(0.5f);
        // Two cells across and 24 down stretch the noise into long streaks. The offset of 37 per
        // board samples another part of it, so the grain does not run on from one board to the
        // next; at() wraps any y beyond the canvas.
        const float streak = StretchedNoise({p.x, p.y + 37.0f * static_cast<float>(b)}, s, 2, 24, 71u);
        // The sine turns the smooth streak into repeated light and dark lines: as streak goes from
        // 0 to 1, its argument passes through nearly three full periods.
        const float rings = 0.5f + 0.5f * std::sin(streak * 18.0f);
        const float tone = 0.8f + 0.1f * Lattice(b, 0, 4, 73u);
        // A spot that fades out 6 pixels from its centre. The vertical distance counts double, so
        // it is 3 pixels high each way and looks stretched along the grain. The shift of 40 per
        // board moves it: on 128 pixels it sits at x = 64 in board 0 and at 112 in board 2.
        const float knot = std::max(0.0f, 1.0f - std::hypot(std::fmod(p.x + 40.0f * static_cast<float>(b), s) - 64.0f,
                                                            (seam - board / 2) * 2.0f) /
                                                     6.0f);
        // The last factor keeps knots to the even boards.
        return Grey(tone + 0.1f * rings - 0.12f * streak - 0.3f * knot * (b % 2 == 0 ? 1.0f : 0.0f));
    });
}

void Window(IconCanvas& c) {
    // A painted frame round four panes of glass with a cross bar; drawn once over each face, in
    // its own colours (the window's mesh colour stays white).
    const float s = static_cast<float>(c.width());
    const Rgba frame = Hex(0xf2eee4);
    // The frame colour goes over everything first; the border and the cross bar are simply what
    // the four panes leave uncovered.
    FillAll(c, Flat(frame));
    const float border = s * 0.11f;
    const float bar = s * 0.035f;
    const Paint glass = [s](P2 p) {
        // Sky reflected at the top, darker inside, with a pale diagonal sheen.
        const float t = p.y / s;
        // The sheen lies where x is close to 0.6 * y + 0.35 * s, a slanted band. The test uses
        // canvas coordinates, so the band runs on across all four panes instead of starting anew
        // in each.
        const float sheen = std::abs(p.x - p.y * 0.6f - s * 0.35f) < s * 0.06f ? 0.12f : 0.0f;
        return Rgba{0.50f - 0.25f * t + sheen, 0.66f - 0.28f * t + sheen, 0.78f - 0.26f * t + sheen, 1.0f};
    };
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            // The centres lie at a quarter and three quarters of the area inside the border, and
            // each pane gives up half a bar on every side. For s = 64 the panes end at 30.88 and
            // start again at 33.12, leaving the bar's 2.24 between them.
            const float cx = border + (s - 2 * border) * (0.25f + 0.5f * static_cast<float>(i));
            const float cy = border + (s - 2 * border) * (0.25f + 0.5f * static_cast<float>(j));
            const float half = (s - 2 * border) * 0.25f - bar / 2;
            c.Fill(Box({cx, cy}, half, half), glass);
        }
    }
    // A thin shadow line under the frame's top edge and a sill at the bottom.
    c.Fill(Box({s / 2, border + 1}, s / 2 - border, 1.0f), Hex(0x000000, 0.25f));
    // The sill fills the lowest 70 percent of the bottom border, down to the image's edge: about
    // 4.9 pixels for s = 64.
    c.Fill(Box({s / 2, s - border * 0.35f}, s / 2, border * 0.35f), Hex(0xd8d2c4));
}

void Drain(IconCanvas& c) {
    // A cast-iron grate: a frame and dark slots.
    const float s = static_cast<float>(c.width());
    FillAll(c, Flat(Hex(0x8a8a86)));
    c.Fill(Box({s / 2, s / 2}, s / 2 - 5, s / 2 - 5), Hex(0x6e6e6a));
    for (int i = 0; i < 7; ++i) {
        // Spreads the seven slots evenly from 14 to s - 14. For s = 64 they are 6 pixels apart and
        // 5.2 wide, which leaves thin bars of iron between them.
        const float x = 14.0f + static_cast<float>(i) * (s - 28.0f) / 6.0f;
        c.Fill(Box({x, s / 2}, 2.6f, s / 2 - 12, 1.5f), Hex(0x1a1a1a));
    }
}

// --- the game's own icon: the old man's head ---------------------------------------------------

// Drawn on a 128-unit design square and scaled to the canvas, so every size is the same picture.
void OldManHead(IconCanvas& c) {
    const float k = static_cast<float>(c.width()) / 128.0f;
    // Takes a shape from design units to canvas pixels. The point is divided by k, and the
    // distance is multiplied by k so that Fill still gets pixels and the edge stays one pixel soft
    // at any size. On a 256 canvas k is 2, and pixel position (128, 128) asks for (64, 64).
    auto S = [k](Shape shape) -> Shape {
        return [k, shape = std::move(shape)](P2 p) { return shape({p.x / k, p.y / k}) * k; };
    };
    // Only the point is scaled here, because a colour carries no length to scale back.
    auto G = [k](Paint paint) -> Paint {
        return [k, paint = std::move(paint)](P2 p) { return paint({p.x / k, p.y / k}); };
    };
    const Shape badge = S(Circle({64, 64}, 61));
    c.Fill(badge, G(Radial({50, 40}, 100, Hex(0xa8432f), Hex(0x4a1a12))));
    c.Fill(S(Outline(Circle({64, 64}, 60), 3)), Hex(0x2a0e08));
    const Shape ears = S(Union(Ellipse({33, 64}, 7, 10), Ellipse({95, 64}, 7, 10)));
    const Shape face = S(Ellipse({64, 60}, 29, 34));
    // Offsets, blur, outline widths and softness go straight to the canvas without passing through
    // S, so they are multiplied by k by hand. Leaving that out would make the outlines relatively
    // thinner on the large icon.
    c.DropShadow(Union(face, ears), 2 * k, 4 * k, 0.35f);
    // The ears come before the face, whose fill covers their inner halves, and the hair comes
    // after both.
    c.FillOutlined(ears, G(Shade({0, 50}, {0, 80}, 0xe0a77a, 0x9c6440)), kInk, kInkWidth * k);
    c.FillOutlined(face, G(Radial({56, 44}, 50, Hex(0xf2c9a0), Hex(0xb27a52))), kInk, kInkWidth * k);
    // White hair left at the temples of a bald crown, a shine on the crown.
    const Shape hair = S(Union(Ellipse({37, 52}, 9, 14), Ellipse({91, 52}, 9, 14)));
    c.FillOutlined(hair, G(Shade({0, 38}, {0, 66}, 0xffffff, 0xb9b9b2)), kInk, kInkWidth * k);
    c.Fill(S(Ellipse({54, 36}, 9, 5)), Rgba{1, 1, 1, 0.45f}, 3 * k);
    // Brow lines, bushy white eyebrows, eyes, nose.
    for (float y : {40.0f, 45.0f}) c.Fill(S(Segment({54, y}, {74, y}, 0.9f)), Hex(0x8a5434, 0.7f));
    // The opposite angles mirror the brows about x = 64, with the inner ends raised and the outer
    // ends lowered.
    c.FillOutlined(S(Box({51, 55}, 8, 3, 2.5f, -10)), Flat(Hex(0xf4f4f0)), kInk, 1.5f * k);
    c.FillOutlined(S(Box({77, 55}, 8, 3, 2.5f, 10)), Flat(Hex(0xf4f4f0)), kInk, 1.5f * k);
    c.Fill(S(Circle({52, 62}, 3)), kInk);
    c.Fill(S(Circle({76, 62}, 3)), kInk);
    c.FillOutlined(S(Ellipse({64, 72}, 6, 7)), G(Shade({0, 65}, {0, 80}, 0xe7a980, 0xa86a44)), kInk, 1.5f * k);
    // The long white beard and moustache over the lower face.
    const Shape beard = S(Union(Polygon({{38, 74}, {90, 74}, {84, 100}, {64, 118}, {44, 100}}),
                                Union(Ellipse({48, 84}, 12, 10), Ellipse({80, 84}, 12, 10))));
    c.FillOutlined(beard, G(Shade({0, 74}, {0, 118}, 0xffffff, 0xa9a9a2)), kInk, kInkWidth * k);
    const Shape moustache = S(Union(Ellipse({55, 81}, 10, 4.5f), Ellipse({73, 81}, 10, 4.5f)));
    c.FillOutlined(moustache, Flat(Hex(0xf0f0ea)), kInk, 1.5f * k);
    // The strands lean inwards as the beard narrows: the one from x = 56 ends at 58.4, the one
    // from 72 at 69.6, and the middle one stays upright.
    for (float x : {56.0f, 64.0f, 72.0f}) c.Fill(S(Segment({x, 92}, {x + (64 - x) * 0.3f, 110}, 0.7f)), Hex(0x9a9a92));
}

// One picture to make: its size, the function that paints it and the share of pixels that must be
// at least half opaque.
struct Item {
    const char* path;  // under Textures/
    int width;
    int height;
    void (*draw)(IconCanvas&);
    float minCoverage;  // a prop icon must be a real silhouette, not a speck
};

}  // namespace

// Returns 2 for wrong arguments, 1 when a picture covers too little or cannot be written, and 0
// when all are done. It stops at the first failure, so files written before that stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ot_icongen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "Textures";
    // A minimum of 0 switches the check off, which suits pictures that are translucent by design.
    // For a prop icon 0.12 means at least 1967 of its 16384 pixels; the badge of the game's icon
    // alone covers about 0.71, above its limit of 0.5.
    const Item items[] = {
        {"shotgun", kIcon, kIcon, Shotgun, 0.12f},
        {"rpg", kIcon, kIcon, Rpg, 0.12f},
        {"gun", kIcon, kIcon, Pistol, 0.12f},
        {"fireball", kIcon, kIcon, Fireball, 0.12f},
        {"fu_yellow_thunder", kIcon, kIcon, ThunderCharm, 0.12f},
        {"grenade", kIcon, kIcon, Grenade, 0.12f},
        {"plasma", kIcon, kIcon, Plasma, 0.12f},
        {"ninja_dart", kIcon, kIcon, NinjaDart, 0.12f},
        {"fu_yellow_tushi", kIcon, kIcon, EarthCharm, 0.12f},
        {"gatlin", kIcon, kIcon, Gatling, 0.12f},
        {"UI/joystick_base", kIcon, kIcon, JoystickBase, 0.0f},
        {"UI/joystick_knob", kIcon, kIcon, JoystickKnob, 0.0f},
        {"UI/button", kIcon, kIcon, ButtonBackground, 0.0f},
        {"UI/slot_frame", kIcon, kIcon, SlotFrame, 0.0f},
        {"UI/cooldown", kIcon, kIcon, CooldownDisc, 0.0f},
        {"UI/white", 8, 8, WhiteSquare, 0.0f},
        {"UI/coin", kIcon, kIcon, Coin, 0.0f},
        {"Effects/beam", 64, 16, Beam, 0.0f},
        {"Effects/particle", 64, 64, ParticleDot, 0.0f},
        {"Town/asphalt", 128, 128, Asphalt, 0.0f},
        {"Town/paving", 128, 128, Paving, 0.0f},
        {"Town/grass", 128, 128, Grass, 0.0f},
        {"Town/plaster", 128, 128, Plaster, 0.0f},
        {"Town/brick", 128, 128, Brick, 0.0f},
        {"Town/roof", 128, 128, RoofTiles, 0.0f},
        {"Town/wood", 128, 128, Wood, 0.0f},
        {"Town/window", 64, 64, Window, 0.0f},
        {"Town/drain", 64, 64, Drain, 0.0f},
        {"Icons/oldtown_64", 64, 64, OldManHead, 0.5f},
        {"Icons/oldtown_128", 128, 128, OldManHead, 0.5f},
        {"Icons/oldtown_256", 256, 256, OldManHead, 0.5f},
    };
    for (const Item& it : items) {
        IconCanvas canvas(it.width, it.height);
        it.draw(canvas);
        // Checked before saving, so a picture that fails does not replace a file from an earlier
        // run.
        if (canvas.Coverage() < it.minCoverage) {
            std::fprintf(stderr, "ot_icongen: %s covers only %.0f%% of its image\n", it.path,
                         canvas.Coverage() * 100.0f);
            return 1;
        }
        const auto file = root / (std::string(it.path) + ".png");
        // The error is not looked at here: if the folder could not be made, SavePng fails and
        // reports the file's path.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!canvas.SavePng(file)) {
            std::fprintf(stderr, "ot_icongen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
