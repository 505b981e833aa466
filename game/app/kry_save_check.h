#pragma once
// The check of the game's save files: the file ends with a CRC trailer over
// every byte before it (Vek::AppendCrcTrailer). A reader takes the bytes the
// check covers as a file of their own, so that its own tests of where the
// data ends hold for them.

#include "engine/core/object/ref_obj.h"
#include "engine/core/types.h"

namespace Vek {
class File;
class VectorFile;
}  // namespace Vek

enum class KrySaveCheck { kNone, kWhole, kBroken };

// The file's bytes that its check covers, from position 0: those before a
// trailer that matches (kWhole), or all of them when it carries none
// (kNone). Null with kBroken, logged under the operation, when the trailer
// does not match or the file cannot be read whole.
Vek::RefPtr<Vek::File> KryCheckedBytes(Vek::File* file, const char* operation, KrySaveCheck& check);

// The bytes with their check appended, written to the file; false unless
// every byte went.
bool KryWriteChecked(Vek::File* file, Vek::VectorFile* bytes);
