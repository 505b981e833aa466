/*
 * Keeps the list of lighting devices and owns each pointer in it: colours for a key go to every
 * entry, and the destructor deletes them all.
 */
#include "engine/platform/media/lighting_peripheral_fx.h"

#include "engine/platform/media/lighting_peripheral_impl_logitech.h"

namespace Vek {

VekPeripheralFx::~VekPeripheralFx() {
    for (PeripheralImplInterface* device : m_Devices) delete device;
    m_Devices.clear();
}

void VekPeripheralFx::AddLogitechDevice() {
    PeripheralImplInterface* device = new PeripheralImplLogitech();
    // A device enters the list only once started; one that fails is deleted here.
    if (device->Init())
        m_Devices.push_back(device);
    else
        delete device;
}

void VekPeripheralFx::SetKeyColorOnAll(u16 virtualKey, u32 colour) {
    for (PeripheralImplInterface* device : m_Devices) device->SetKeyColor(virtualKey, colour);
}

PeripheralImplInterface* VekPeripheralFx::FindDevice(s32 type) {
    for (PeripheralImplInterface* device : m_Devices)
        if (device->GetDeviceType() == type) return device;
    return nullptr;
}

}  // namespace Vek
