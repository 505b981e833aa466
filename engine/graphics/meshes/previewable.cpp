/*
 * Keeps preview settings in a record that is allocated at the first write, so objects never edited
 * carry just a null pointer. Getters go through Read and setters through Write; the flag setters
 * share SetFlag.
 */
#include "engine/graphics/meshes/previewable.h"

#include "engine/core/object/property.h"

namespace Vek {

namespace {

void RegisterPreviewableProps(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&CPreviewable::GetBackgroundMode, &CPreviewable::SetBackgroundMode>(
        "Background mode"));
    c->AddValueProperty(MakeGetSetProp<&CPreviewable::GetBackColor, &CPreviewable::SetBackColor>("Back Color"));
    c->AddValueProperty(
        MakeGetSetProp<&CPreviewable::GetWorkplaceOffset, &CPreviewable::SetWorkplaceOffset>("Workplace offset"));
    c->AddValueProperty(MakeGetSetProp<&CPreviewable::GetHideEditor, &CPreviewable::SetHideEditor>("Hide Editor"));
    c->AddValueProperty(MakeGetSetProp<&CPreviewable::GetPauseApp, &CPreviewable::SetPauseApp>("Pause App"));
    c->AddValueProperty(MakeGetSetProp<&CPreviewable::GetBlockInput, &CPreviewable::SetBlockInput>("Block input"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(IPreviewable, "IPreviewable", ClassSpec<IPreviewable>())
VEK_IMPLEMENT_CLASS(CPreviewable, "CPreviewable",
                    ClassSpec<CPreviewable>().Props(&RegisterPreviewableProps).Base<IPreviewable>())

const CPreviewable::Settings& CPreviewable::Read() const {
    // One default record serves every object without settings. It is returned as const, since a
    // write to it would show up in all of them.
    static const Settings s_None;
    return m_Settings ? *m_Settings : s_None;
}

CPreviewable::Settings& CPreviewable::Write() {
    if (!m_Settings) m_Settings = std::make_unique<Settings>();
    return *m_Settings;
}

// Changes one bit and keeps the others: clearing 0x08 in 0x09 leaves 0x01. Switching a flag off
// also creates the record.
void CPreviewable::SetFlag(u16 bit, bool on) {
    Settings& s = Write();
    s.m_Flags = on ? u16(s.m_Flags | bit) : u16(s.m_Flags & ~bit);
}

}  // namespace Vek
