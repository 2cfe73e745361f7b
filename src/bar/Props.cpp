// The props the game moves during play: the glasses and their liquids, the shelf, the Fam's quad.
#include <cmath>

#include "bar/Bar.hpp"
#include "engine/host/Engine.hpp"

namespace zolva {

void Bar::Glasses(bool visible) {
    for (std::size_t i = 0; i < glasses.size(); ++i) {
        if (!glasses[i]) continue;
        glasses[i]->active = visible;
        if (!visible) continue;
        Anim& a = liquid[i];
        a.book = Book("start");
        a.time = 0;
        a.select = false;
        if (a.renderer && a.book && !a.book->frames.empty()) Show(*a.renderer, a.book->frames[0], Color(1));
    }
}

void Bar::StepLiquids() {
    const Placed* idle = Book("loop");
    for (std::size_t i = 0; i < glasses.size(); ++i) {
        if (!glasses[i] || !glasses[i]->active) continue;
        Anim& a = liquid[i];
        if (!Step(a, a.book == idle) && !a.select) {
            a.book = idle;
            a.time = 0;
        }
    }
    for (std::size_t i = bursts.size(); i-- > 0;) {
        if (Step(bursts[i], false)) continue;
        if (bursts[i].root) bursts[i].root->Destroy();
        bursts.erase(bursts.begin() + std::ptrdiff_t(i));
    }
}

// Stand-in until the shuffle is built: the glasses stay at their places.
void Bar::StepShuffle() {}

void Bar::Rack(bool down) {
    if (down && !rackDown && sound) sound("rackdown");
    rackDown = down;
}

void Bar::MoveRack() {
    if (!rack) return;
    const float target = rackDown ? RackDown : RackUp;
    const float step = 5 * engine.DeltaTime();
    Vec3 p = rack->WorldPosition();
    if (std::fabs(p.y - target) <= step)
        p.y = target;
    else
        p.y += p.y < target ? step : -step;
    rack->SetWorldPosition(p);
}

void Bar::Vazovav(const TexturePtr& video, bool visible) {
    if (!fam) return;
    fam->active = visible && video;
    if (!video || video->Height() <= 0) return;
    famMaterial->SetMainTexture(video);
    fam->SetWorldPosition(Vec3(famX, 1.74f, famX == 0 ? -2.12f : -2.35f));
    fam->SetWorldRotation(Euler(0, 180, 0));
    fam->localScale = Vec3(1.9f * float(video->Width()) / float(video->Height()), 1.9f, 1);
}

}  // namespace zolva
