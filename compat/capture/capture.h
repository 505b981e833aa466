#pragma once
// Sound capture from a microphone in the manner of the system's wave-in
// calls: devices by number (or the default device), a format query, one
// device opened for one format, buffers handed to it and filled in turn.
// Every call answers kCaptureOk or an error code. The calls go to a
// backend: OpenAL Soft's capture devices, unless another is set.

#include <cstdint>

namespace capture {

enum Result : int {
    kCaptureOk = 0,
    kCaptureError = 1,
    kCaptureBadDevice = 2,
    kCaptureNoMemory = 7,
    kCaptureBadFormat = 32,
    // The buffer is not full yet.
    kCaptureStillRecording = 33,
};

// The system's default capture device.
constexpr unsigned kDefaultDevice = 0xFFFFFFFFu;

// Linear PCM, signed for 16 bits.
struct Format {
    uint16_t m_Channels = 1;
    uint32_t m_SamplesPerSecond = 44100;
    uint16_t m_BitsPerSample = 16;
    uint16_t m_BlockAlign = 2;
    uint32_t m_BytesPerSecond = 88200;
};

struct DeviceCaps {
    char m_Name[64] = {};
};

// Filled by the device once added; its memory belongs to the caller.
struct Buffer {
    void* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Recorded = 0;
    bool m_Prepared = false;
    bool m_Queued = false;
};

// An open device; each backend derives its own.
class Device {
public:
    virtual ~Device() = default;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual unsigned CountDevices() = 0;
    virtual int GetDeviceCaps(unsigned id, DeviceCaps* caps) = 0;
    // Whether the device takes the format; opens nothing that stays open.
    virtual int QueryFormat(unsigned id, const Format& format) = 0;
    virtual int Open(Device** device, unsigned id, const Format& format) = 0;
    virtual int PrepareBuffer(Device* device, Buffer* buffer) = 0;
    virtual int AddBuffer(Device* device, Buffer* buffer) = 0;
    virtual int Start(Device* device) = 0;
    // Takes what was recorded into the buffer; kCaptureStillRecording (the
    // buffer stays prepared) until it is full. Never blocks.
    virtual int UnprepareBuffer(Device* device, Buffer* buffer) = 0;
    // Stops recording; the buffer keeps what it has.
    virtual int Reset(Device* device) = 0;
    virtual int Close(Device* device) = 0;
};

// The backend the calls below use; null puts OpenAL Soft's back. The caller
// keeps the backend alive while it is set.
void SetBackend(Backend* backend);
Backend& GetBackend();

inline unsigned CountDevices() { return GetBackend().CountDevices(); }
inline int GetDeviceCaps(unsigned id, DeviceCaps* caps) { return GetBackend().GetDeviceCaps(id, caps); }
inline int QueryFormat(unsigned id, const Format& format) { return GetBackend().QueryFormat(id, format); }
inline int Open(Device** device, unsigned id, const Format& format) { return GetBackend().Open(device, id, format); }
inline int PrepareBuffer(Device* device, Buffer* buffer) { return GetBackend().PrepareBuffer(device, buffer); }
inline int AddBuffer(Device* device, Buffer* buffer) { return GetBackend().AddBuffer(device, buffer); }
inline int Start(Device* device) { return GetBackend().Start(device); }
inline int UnprepareBuffer(Device* device, Buffer* buffer) { return GetBackend().UnprepareBuffer(device, buffer); }
inline int Reset(Device* device) { return GetBackend().Reset(device); }
inline int Close(Device* device) { return GetBackend().Close(device); }

}  // namespace capture
