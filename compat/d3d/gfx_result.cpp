/*
 * Looks up result codes in one static table to give their names and descriptions, and ends a
 * reference-counted object when its last reference goes.
 */
#include "compat/d3d/gfx_device.h"

// The count is copied to a local first because m_Refs is gone once the object has deleted itself.
// A return of 0 means the caller's pointer is dead.
uint32_t GfxObject::Release() {
    uint32_t left = --m_Refs;
    if (left == 0) delete this;
    return left;
}

namespace {

struct ResultText {
    GfxResult m_Code;
    const char* m_Name;
    const char* m_Description;
};

const ResultText kResults[] = {
    {kGfxOk, "OK", "The call succeeded."},
    {kGfxFail, "FAIL", "An unspecified failure."},
    {kGfxErrOutOfMemory, "OUTOFMEMORY", "Memory could not be allocated."},
    {kGfxErrDeviceLost, "DEVICELOST", "The device has been lost and cannot be reset yet."},
    {kGfxErrDeviceNotReset, "DEVICENOTRESET", "The device has been lost and can be reset now."},
    {kGfxErrNotAvailable, "NOTAVAILABLE", "The device does not support the queried technique."},
    {kGfxErrInvalidCall, "INVALIDCALL", "The call is invalid, for example a parameter has a bad value."},
    {kGfxErrInvalidData, "INVALIDDATA", "The data is invalid."},
};

const ResultText* Find(GfxResult r) {
    for (const ResultText& t : kResults)
        if (t.m_Code == r) return &t;
    return nullptr;
}

}  // namespace

// The returned text is a string literal, so callers neither free it nor check it for null.
const char* GfxResultName(GfxResult r) {
    const ResultText* t = Find(r);
    return t ? t->m_Name : "UNKNOWN";
}

const char* GfxResultDescription(GfxResult r) {
    const ResultText* t = Find(r);
    return t ? t->m_Description : "Unknown result code.";
}
