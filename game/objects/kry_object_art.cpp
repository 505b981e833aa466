/*
 * Sorts furniture into kinds and reports missing art as text, with an empty string meaning no
 * problem. KryObjectArtProblem tries the classes in turn and looks only at what the matching one
 * draws. KryPopulationArtProblems builds sample objects outside any level and passes them through
 * that same test.
 */
#include "game/objects/kry_object_art.h"

#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "game/objects/kry_container_obj.h"
#include "game/objects/kry_fountain_obj.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_prize_stand.h"
#include "game/objects/kry_sarcophagus.h"

#include <cstdio>

namespace {

// Sheets fill the numbers they do not list with an 8x8 transparent sprite.
bool HasSprite(Vek::Texture* texture, u32 index) {
    // A missing texture or entry fails, and so does the 8x8 filler; being larger in one direction
    // is enough, so 8x9 passes.
    const Vek::SpriteEntry* e = texture ? texture->GetSprite(index) : nullptr;
    return e && ((e->m_Width & Vek::SpriteEntry::kWidthMask) > 8 || e->m_Height > 8);
}

// Sprite 0 means no number is printed: kind 3 with "no sprite" and 12 gives "a container of kind
// 3: no sprite 12". Text beyond the buffer is cut.
VekString Line(const char* what, u32 kind, const char* lacks, u32 sprite = 0) {
    char text[160];
    if (sprite)
        std::snprintf(text, sizeof text, "%s of kind %u: %s %u", what, kind, lacks, sprite);
    else
        std::snprintf(text, sizeof text, "%s of kind %u: %s", what, kind, lacks);
    return text;
}

}  // namespace

KryFurnitureKind KryFurnitureKindOf(KryDungObj* obj) {
    if (auto* c = Vek::VekCast<KryContainerObj>(obj)) return c->IsChest() ? KryFurnitureKind::kChest : KryFurnitureKind::kBarrel;
    if (Vek::VekCast<KrySarcophagusObj>(obj)) return KryFurnitureKind::kSarcophagus;
    if (auto* p = Vek::VekCast<KryPrizeStandObj>(obj)) return p->IsShrine() ? KryFurnitureKind::kShrine : KryFurnitureKind::kRewardStand;
    if (Vek::VekCast<KryFountainObj>(obj)) return KryFurnitureKind::kFountain;
    return KryFurnitureKind::kNone;
}

VekString KryObjectArtProblem(KryDungObj* obj) {
    if (auto* c = Vek::VekCast<KryContainerObj>(obj)) {
        if (!c->m_Texture) return Line("a container", c->m_Kind, "no sheet");
        u32 underlay = 0;
        // This call also supplies the underlay's number, so it has to come before the shadow test.
        const u32 body = c->GetSpriteIndex(underlay);
        if (!HasSprite(c->m_Texture.Get(), body)) return Line("a container", c->m_Kind, "no sprite", body);
        if (!HasSprite(c->m_Texture.Get(), underlay)) return Line("a container", c->m_Kind, "no shadow sprite", underlay);
        return VekString();
    }
    if (auto* h = Vek::VekCast<KryHierPropObj>(obj))
        return h->GetHierInst() ? VekString() : VekString("a hierarchy prop: no hierarchy");
    if (auto* s = Vek::VekCast<KrySarcophagusObj>(obj))
        return s->GetHierInst() ? VekString() : Line("a sarcophagus", s->m_Kind, "no hierarchy");
    if (auto* p = Vek::VekCast<KryPrizeStandObj>(obj))
        return p->GetHierInst() ? VekString() : Line("a prize stand", p->m_Kind, "no hierarchy");
    if (auto* f = Vek::VekCast<KryFountainObj>(obj)) {
        if (!f->GetHierInst()) return Line("a fountain", f->m_Kind, "no hierarchy");
        // The liquid is a sprite apart from the hierarchy, so a fountain needs both; one that is
        // neither health nor mana is tested with 648.
        const u32 liquid = f->IsHealth() ? 646 : f->IsMana() ? 647 : 648;
        if (!HasSprite(f->m_Texture.Get(), liquid)) return Line("a fountain", f->m_Kind, "no liquid sprite", liquid);
        return VekString();
    }
    return VekString();
}

std::vector<VekString> KryPopulationArtProblems() {
    std::vector<VekString> out;
    auto check = [&](KryDungObj* obj) {
        const VekString p = KryObjectArtProblem(obj);
        if (!p.empty()) out.push_back(p);
    };
    // The fixed seed makes every run start from the same random sequence. The loops make 2 x 2 = 4
    // chests and 9 fountains, so at most 13 lines come back, repeats included.
    Vek::RandomEngine random(1);
    for (u8 variantSource : {u8(0), u8(5)})
        for (bool opened : {false, true}) {
            Vek::RefPtr<KryContainerObj> chest(new KryContainerObj());
            chest->Init(KryContainerObj::kGoldenChest, random, variantSource, opened, 0, 0);
            check(chest.Get());
        }
    for (u8 kind : {0, 1, 2, 10, 11, 12, 20, 21, 22}) {
        Vek::RefPtr<KryFountainObj> fountain(new KryFountainObj());
        fountain->Init(kind, false, 0, 0);
        check(fountain.Get());
    }
    return out;
}
