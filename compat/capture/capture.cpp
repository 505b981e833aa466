/*
 * Records sound through OpenAL Soft's capture calls behind the Backend interface, answering with
 * result codes. A caller opens a device, prepares a buffer, adds it, starts the device and then
 * calls UnprepareBuffer until it no longer answers kCaptureStillRecording. There is no thread or
 * callback: samples move from OpenAL into the buffer only during that call. SetBackend can put
 * another implementation in place of this one.
 */
#include "compat/capture/capture.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

namespace capture {

namespace {

// The names of OpenAL Soft's capture devices, in its order.
std::vector<std::string> DeviceNames() {
    std::vector<std::string> names;
    const ALCchar* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    // The list is a run of zero-terminated names closed by an empty one. For "Mic" and "Line" the
    // pointer moves 4 and then 5 bytes on and meets the closing zero. A null list gives no names.
    while (list && *list) {
        names.emplace_back(list);
        list += names.back().size() + 1;
    }
    return names;
}

// The OpenAL format of a PCM format; 0 when it has none.
ALCenum AlFormat(const Format& f) {
    // The derived fields must agree with the basic ones: 16-bit stereo at 44,100 Hz needs a block
    // of 4 bytes and 176,400 bytes a second. Sample sizes other than 8 and 16 bits, or more than
    // two channels, give 0.
    if (f.m_BlockAlign != f.m_Channels * (f.m_BitsPerSample / 8)) return 0;
    if (f.m_BytesPerSecond != f.m_SamplesPerSecond * f.m_BlockAlign) return 0;
    if (f.m_Channels == 1)
        return f.m_BitsPerSample == 8 ? AL_FORMAT_MONO8 : f.m_BitsPerSample == 16 ? AL_FORMAT_MONO16 : 0;
    if (f.m_Channels == 2)
        return f.m_BitsPerSample == 8 ? AL_FORMAT_STEREO8 : f.m_BitsPerSample == 16 ? AL_FORMAT_STEREO16 : 0;
    return 0;
}

class AlDevice : public Device {
public:
    ALCdevice* m_Device = nullptr;
    uint32_t m_BlockAlign = 2;
    // Belongs to the caller and must stay alive while it is set here; the device holds one buffer
    // at a time.
    Buffer* m_Buffer = nullptr;
};

class OpenAlBackend : public Backend {
public:
    // The names are read afresh on each call, so an id is a position in the list of that moment.
    unsigned CountDevices() override { return unsigned(DeviceNames().size()); }

    int GetDeviceCaps(unsigned id, DeviceCaps* caps) override {
        std::string name;
        if (!Name(id, name)) return kCaptureBadDevice;
        if (caps) {
            // Clearing first and copying one byte less than the field keeps the name terminated; a
            // longer one is cut. The default device yields an empty name.
            std::memset(caps->m_Name, 0, sizeof(caps->m_Name));
            std::strncpy(caps->m_Name, name.c_str(), sizeof(caps->m_Name) - 1);
        }
        return kCaptureOk;
    }

    // Tries the format by really opening the device and closing it again, so the answer also
    // depends on whether the device can be opened now.
    int QueryFormat(unsigned id, const Format& format) override {
        Device* device = nullptr;
        const int result = Open(&device, id, format);
        if (result == kCaptureOk) Close(device);
        return result;
    }

    int Open(Device** device, unsigned id, const Format& format) override {
        if (!device) return kCaptureError;
        *device = nullptr;
        std::string name;
        if (!Name(id, name)) return kCaptureBadDevice;
        const ALCenum alFormat = AlFormat(format);
        if (!alFormat) return kCaptureBadFormat;
        // One second of room: a buffer is taken out long before it fills.
        ALCdevice* al = alcCaptureOpenDevice(id == kDefaultDevice ? nullptr : name.c_str(), format.m_SamplesPerSecond,
                                             alFormat, ALCsizei(format.m_SamplesPerSecond));
        if (!al) return kCaptureBadFormat;
        auto* open = new AlDevice;
        open->m_Device = al;
        open->m_BlockAlign = format.m_BlockAlign;
        *device = open;
        return kCaptureOk;
    }

    int PrepareBuffer(Device* device, Buffer* buffer) override {
        if (!Of(device)) return kCaptureError;
        if (!buffer || !buffer->m_Data || buffer->m_Size == 0) return kCaptureNoMemory;
        buffer->m_Prepared = true;
        buffer->m_Recorded = 0;
        return kCaptureOk;
    }

    int AddBuffer(Device* device, Buffer* buffer) override {
        AlDevice* d = Of(device);
        if (!d || !buffer || !buffer->m_Prepared) return kCaptureError;
        buffer->m_Queued = true;
        d->m_Buffer = buffer;
        return kCaptureOk;
    }

    int Start(Device* device) override {
        AlDevice* d = Of(device);
        if (!d) return kCaptureError;
        alcCaptureStart(d->m_Device);
        return alcGetError(d->m_Device) == ALC_NO_ERROR ? kCaptureOk : kCaptureError;
    }

    // Doubles as the poll for a queued buffer: fetches what has arrived and refuses to let go
    // until the buffer is full. A buffer that is not queued, for instance after Reset, is released
    // at once, and m_Recorded still tells how much it holds.
    int UnprepareBuffer(Device* device, Buffer* buffer) override {
        AlDevice* d = Of(device);
        if (!d || !buffer) return kCaptureError;
        if (buffer->m_Queued && d->m_Buffer == buffer) {
            Take(*d);
            if (buffer->m_Recorded < buffer->m_Size) return kCaptureStillRecording;
        }
        buffer->m_Queued = false;
        buffer->m_Prepared = false;
        if (d->m_Buffer == buffer) d->m_Buffer = nullptr;
        return kCaptureOk;
    }

    // Gives the buffer back without fetching once more, so it keeps just what earlier polls moved
    // into it.
    int Reset(Device* device) override {
        AlDevice* d = Of(device);
        if (!d) return kCaptureError;
        alcCaptureStop(d->m_Device);
        if (d->m_Buffer) d->m_Buffer->m_Queued = false;
        d->m_Buffer = nullptr;
        return kCaptureOk;
    }

    int Close(Device* device) override {
        AlDevice* d = Of(device);
        if (!d) return kCaptureError;
        alcCaptureStop(d->m_Device);
        const bool closed = alcCaptureCloseDevice(d->m_Device) == ALC_TRUE;
        // The handle is gone even when closing reports an error, so it must not be used again.
        delete d;
        return closed ? kCaptureOk : kCaptureError;
    }

private:
    // A null pointer or a device of another backend becomes null here, which the callers answer
    // with kCaptureError.
    static AlDevice* Of(Device* device) { return dynamic_cast<AlDevice*>(device); }

    // The default device needs at least one device behind it.
    static bool Name(unsigned id, std::string& name) {
        const std::vector<std::string> names = DeviceNames();
        // The name is left untouched for the default device; Open passes null to OpenAL instead.
        if (id == kDefaultDevice) return !names.empty();
        if (id >= names.size()) return false;
        name = names[id];
        return true;
    }

    // Moves what the device has recorded into its buffer, as far as it fits.
    static void Take(AlDevice& d) {
        Buffer* b = d.m_Buffer;
        ALCint available = 0;
        alcGetIntegerv(d.m_Device, ALC_CAPTURE_SAMPLES, 1, &available);
        const uint32_t room = (b->m_Size - b->m_Recorded) / d.m_BlockAlign;
        // Counts whole sample frames. With 3200 bytes of room in all, 3000 filled, 2-byte blocks
        // and 160 frames waiting, 100 are taken and 60 stay in the device. A negative count is
        // raised to 0 before the unsigned cast, which would make it huge.
        const uint32_t frames = std::min(room, uint32_t(std::max(available, 0)));
        if (frames == 0) return;
        alcCaptureSamples(d.m_Device, static_cast<char*>(b->m_Data) + b->m_Recorded, ALCsizei(frames));
        b->m_Recorded += frames * d.m_BlockAlign;
    }
};

OpenAlBackend g_OpenAl;
std::atomic<Backend*> g_Backend{nullptr};

}  // namespace

// Stores the pointer without taking ownership, so the backend must outlive its use; null brings
// OpenAL back.
void SetBackend(Backend* backend) { g_Backend.store(backend); }

Backend& GetBackend() {
    // Loaded once, so the test and the use see the same pointer even if another thread calls
    // SetBackend in between.
    Backend* backend = g_Backend.load();
    return backend ? *backend : g_OpenAl;
}

}  // namespace capture
