/*
 * Draws what the presentation commands have set up: flipbooks, the comic page, placed images,
 * screen effects and titles. Frames, fades and scroll positions are computed afresh from the
 * engine clock and stored start times, so little is kept between calls; the one piece of
 * presentation state changed is the cut-in, dropped once it has run out. DrawBook serves the
 * comic, full-screen and cut-in flipbooks alike. Within each function the order of drawing is the
 * layering, so moving a block changes what covers what.
 */
#include <algorithm>
#include <cmath>

#include "bar/Bar.hpp"
#include "base/Names.hpp"
#include "engine/host/Engine.hpp"
#include "game/Game.hpp"
#include "game/Media.hpp"
#include "stage/Dialogue.hpp"

namespace zolva {

namespace {

constexpr Color kBlack{0, 0, 0, 1};

// Multiplies instead of replacing, so fades combine: alpha 0.8 with 0.5 gives 0.4.
Color WithAlpha(Color c, float a) {
    c.a *= a;
    return c;
}

Rect Around(Vec2 centre, float w, float h) {
    return Rect{centre.x - w / 2, centre.y - h / 2, w, h};
}

}  // namespace

void Presentation::DrawBook(const std::optional<Playing>& p, Rect r) {
    if (!p || !p->book || p->book->frames.empty()) return;
    const BookDef& book = *p->book;
    const int count = static_cast<int>(book.frames.size());
    const float elapsed = std::max(static_cast<float>(game_.engine.Time()) - p->at, 0.0f);
    // A rate below 1 counts as 1, and the cap keeps the cast to int within range on very long
    // runs.
    const int f = static_cast<int>(std::min(elapsed * std::max(book.fps, 1.0f), 2.0e9f));
    if (!p->loop && f >= count) return;
    // A loop wraps by remainder: 10 frames at 5 per second show index 5 after 3 seconds. The list
    // holds frame numbers, so frame 7 of a book named "walk" is the art "fb/walk_7".
    const TexturePtr t =
        game_.ui->Art("fb/" + book.name + "_" + std::to_string(book.frames[static_cast<size_t>(f % count)]));
    Gui& gui = game_.engine.gui;
    // Opacity goes in through the shared GUI colour, which must be restored or later drawing would
    // fade too.
    const Gui::State was = gui.Save();
    gui.color = WithAlpha(gui.color, p->opacity);
    game_.ui->Fit(r, t);
    gui.Restore(was);
}

void Presentation::DrawComic(Rect full, Rect page) {
    game_.ui->Fill(full, kBlack);
    const Vec3 pose = ComicPose();
    // The pose shifts by percent of the page, so x = 10 moves the image right by a tenth of the
    // page's width; z scales it about its centre.
    const Vec2 centre{page.x + page.w / 2 + page.w * pose.x / 100,
                      page.y + page.h / 2 + page.h * pose.y / 100};
    const Rect image = Around(centre, page.w * pose.z, page.h * pose.z);
    game_.ui->Fit(image, game_.dialogue->Comic());
    if (game_.dialogue->ComicMovie() && game_.media->CutVideo() && game_.media->CutVideo()->Picture()) {
        if (game_.dialogue->ComicKeyed())
            game_.ui->DrawVideo(*game_.media->CutVideo(), true);
        else
            game_.ui->Fit(image, game_.ui->VideoFrame(*game_.media->CutVideo()));
    }
    // Fitted to the page and not to the moved image, so the overlay stays put while the comic pans
    // or zooms.
    game_.ui->Fit(page, game_.dialogue->ComicOver());
    if (game_.dialogue->ComicBook() && game_.dialogue->ComicBook()->book && game_.dialogue->ComicBook()->v &&
        game_.dialogue->ComicBook()->v->size() >= 3) {
        const std::vector<float>& v = *game_.dialogue->ComicBook()->v;
        const BookDef& book = *game_.dialogue->ComicBook()->book;
        const float h = page.h * v[2] / 100;
        // The width follows the book's proportions: a 400 by 300 book drawn 450 high is 600 wide.
        // A book without a height is drawn square instead of dividing by zero.
        const float w = book.h > 0 ? h * static_cast<float>(book.w) / static_cast<float>(book.h) : h;
        DrawBook(game_.dialogue->ComicBook(),
                 Around({page.x + page.w * v[0] / 100, page.h * v[1] / 100}, w, h));
    }
}

void Presentation::DrawPlaced(Rect page) {
    Gui& gui = game_.engine.gui;
    const float now = static_cast<float>(game_.engine.Time());
    for (const Placed2D& p : placed_) {
        // Content must give four numbers; an image placed with fewer is left out.
        if (!p.tex || p.v.size() < 4 || p.tex->Height() <= 0) continue;
        const float h = page.h * p.v[2] / 100;
        const float w = h * static_cast<float>(p.tex->Width()) / static_cast<float>(p.tex->Height());
        const Vec2 centre{page.x + page.w * p.v[0] / 100, page.h * p.v[1] / 100};
        // An image placed at second 10 with a fade of 2 has opacity 0.25 at 10.5.
        const float opacity = p.fade > 0 ? std::clamp((now - p.at) / p.fade, 0.0f, 1.0f) : 1.0f;
        const Gui::State was = gui.Save();
        gui.RotateAroundPivot(p.v[3], centre);
        gui.color = WithAlpha(gui.color, opacity);
        game_.ui->Fit(Around(centre, w, h), p.tex);
        // Turns back by the same angle about the same point, so the next image does not inherit
        // the rotation.
        gui.RotateAroundPivot(-p.v[3], centre);
        gui.Restore(was);
    }
}

// Paints from back to front: fireflies, full-screen book, cut-in, vignette, darkness, drunken
// tint, grain and flash. The flash comes last so that it shows even on a darkened screen.
void Presentation::DrawEffects(Rect full) {
    Gui& gui = game_.engine.gui;
    const float now = static_cast<float>(game_.engine.Time());
    const float cx = full.x + full.w / 2;

    if (fireflies_ && gui.Repaint() && game_.bar && game_.bar->look.SpotTexture()) {
        const Gui::State was = gui.Save();
        // No firefly is stored: index and time alone give its place, so the swarm needs no update
        // step.
        for (int i = 0; i < 46; ++i) {
            const float fi = static_cast<float>(i);
            const float u = 1.7f * fi + (0.12f + 0.03f * static_cast<float>(i % 5)) * now;
            const float x = cx + 430 * std::sin(2.4f * fi) + 40 * std::sin(u);
            // The whole division makes the radius repeat every five spots: 6, 10, 14, 18, 22.
            const float r = 6 + 4 * fi - 20 * static_cast<float>(i / 5);
            float c = std::fmod(71.9f * fi + 90 * u, 720.0f);
            // `fmod` keeps the sign of its first operand, so a negative result is moved into the 0
            // to 720 cycle. Each spot thus rises from y 760 to 40 and starts again.
            if (c < 0) c += 720;
            const float y = 760 - c;
            gui.color = was.color * Color(1, 0.8f, 0.9f, 0.55f + 0.35f * std::sin(5 * u));
            gui.DrawTexture(Rect{x - r, y - r, 2 * r, 2 * r}, game_.bar->look.SpotTexture());
            // Every third spot gets a half-size copy on top, which strengthens its centre.
            if (i % 3 == 0) gui.DrawTexture(Rect{x - r / 2, y - r / 2, r, r}, game_.bar->look.SpotTexture());
        }
        gui.Restore(was);
    }

    DrawBook(fullBook_, Rect{cx - 450, 0, 900, 900});

    if (cutIn_ && cutIn_->book) {
        const BookDef& book = *cutIn_->book;
        const float length = static_cast<float>(book.frames.size()) / std::max(book.fps, 1.0f);
        // The run time is frames over rate: 24 frames at 12 per second last 2 seconds, after which
        // the cut-in and its dimmed backdrop both go.
        if (now - cutIn_->at > length) {
            cutIn_.reset();
        } else {
            game_.ui->Fill(full, WithAlpha(kBlack, 0.55f));
            const float w = book.h > 0 ? 560 * static_cast<float>(book.w) / static_cast<float>(book.h) : 560;
            DrawBook(cutIn_, Rect{cx - w / 2, 170, w, 560});
        }
    }

    // One layer per whole unit and a fainter one for the rest: 2.3 draws alphas 1, 1 and 0.3.
    for (float a = vignette_; a > 0.01f; a -= 1)
        game_.ui->Pic(full, names::ui::vignette, Color(1, 1, 1, std::min(a, 1.0f)));

    // Full darkness is only 0.85 opaque, so the picture still shows through.
    if (dark_ > 0.01f) game_.ui->Fill(full, WithAlpha(kBlack, std::clamp(dark_, 0.0f, 1.0f) * 0.85f));

    if (game_.bar && game_.bar->walk.Drunk() > 0.01f) {
        // The tint grows with the level and stops growing at 7, where it reaches 0.35; the sine
        // then makes it pulse between 0.4 and 1 times that.
        const float a =
            std::min(game_.bar->walk.Drunk() * 0.05f, 0.35f) * (0.7f + 0.3f * std::sin(2.3f * now));
        game_.ui->Fill(full, Color(0.6f, 0.05f, 0.35f, a));
    }

    if (noise_) {
        if (TexturePtr t = game_.ui->Art(names::art::noise)) {
            // The engine's shared source is drawn from in every pass, so the grain never settles.
            const float ox = static_cast<float>(game_.shared.Below(1 << 16)) / 65536.0f;
            const float oy = static_cast<float>(game_.shared.Below(1 << 16)) / 65536.0f;
            t->wrap = Wrap::Repeat;  // the grain tiles across the screen
            if (gui.Repaint()) gui.DrawTextureUV(full, t, Rect{ox, oy, 4, 2.25f}, Color(1, 1, 1, 0.22f));
        }
    }

    const float sinceFlash = now - flashAt_;
    // Starts at 0.8 and fades evenly, reaching 0.4 after 0.175 seconds, before Comfort scales it.
    if (sinceFlash >= 0 && sinceFlash < 0.35f)
        game_.ui->Fill(full, Color(1, 1, 1, Comfort((1 - sinceFlash / 0.35f) * 0.8f)));
}

void Presentation::DrawTitles(Rect full) {
    const float now = static_cast<float>(game_.engine.Time());
    const float cx = full.x + full.w / 2;
    if (overkill_)
        game_.ui->Say(Rect{full.x, 150, full.w, 90}, *overkill_, 64, game_.ui->Pink(),
                      TextAnchor::MiddleCenter, FontStyle::BoldAndItalic, true);
    const float sinceLevelUp = now - levelUpAt_;
    if (sinceLevelUp >= 0 && sinceLevelUp < 2.5f) {
        game_.ui->Pic(Rect{full.x, 250, full.w, 150}, names::ui::band);
        game_.ui->Say(Rect{full.x, 285, full.w, 80}, "LEVEL UP!", 58, game_.ui->Pink(),
                      TextAnchor::MiddleCenter, FontStyle::BoldAndItalic, true);
    }
    if (!roll_) return;
    game_.ui->Fill(full, WithAlpha(kBlack, 0.9f));
    // The first line starts at 920 and rises 90 per second; after 10 seconds it is at 20 and the
    // line with index 5 at 330. StaffRoll derives its length from the same numbers.
    const float top = 920 - 90 * (now - rollAt_);
    for (size_t i = 0; i < roll_->lines.size(); ++i) {
        const float y = top + 62 * static_cast<float>(i);
        // Skips lines out of view. The margin leaves room for image rows, which reach from 50
        // above y to 110 below it.
        if (y <= -200 || y >= 960) continue;
        const std::string& line = roll_->lines[i];
        const size_t split = line.find('|');
        // Every line names its kind before a vertical bar; one without is left out.
        if (split == std::string::npos) continue;
        // Only the first bar splits, so further bars stay part of the text.
        const std::string kind = line.substr(0, split);
        const std::string text = line.substr(split + 1);
        if (kind == "Image") {
            game_.ui->Fit(Rect{cx - 272, y - 50, 544, 160}, game_.dialogue->Img(text));
        } else if (kind == "Pair") {
            const size_t tab = text.find('\t');
            // Without a tab the whole text goes to the left column and the right one stays empty.
            const std::string left = text.substr(0, tab);
            const std::string right = tab == std::string::npos ? std::string() : text.substr(tab + 1);
            game_.ui->Say(Rect{cx - 640, y, 610, 60}, left, 26, game_.ui->Grey(), TextAnchor::MiddleRight,
                          FontStyle::Bold, false);
            game_.ui->Say(Rect{cx + 30, y, 610, 60}, right, 32, game_.ui->Cream(), TextAnchor::MiddleLeft,
                          FontStyle::Bold, false);
        } else if (kind == "Title") {
            game_.ui->Say(Rect{full.x, y, full.w, 60}, text, 46, game_.ui->Pink(), TextAnchor::MiddleCenter,
                          FontStyle::Bold, false);
        } else {
            game_.ui->Say(Rect{full.x, y, full.w, 60}, text, 32, game_.ui->Cream(), TextAnchor::MiddleCenter,
                          FontStyle::Bold, false);
        }
    }
}

}  // namespace zolva
