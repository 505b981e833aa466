#pragma once
// The script container "array<class T>". Arrays are never garbage collected:
// an array lives exactly as long as its reference count.

#include "engine/core/script/angel_script.h"
#include "engine/core/types.h"

#include <atomic>
#include <cstring>

namespace Vek {

class ScriptArrayCompare;

class CScriptArray {
public:
    // Factories; null (with a script exception when called from a script)
    // when the size is too large or memory runs out.
    static CScriptArray* Create(asITypeInfo* arrayType);
    static CScriptArray* Create(asITypeInfo* arrayType, asUINT length);
    static CScriptArray* Create(asITypeInfo* arrayType, asUINT length, void* value);
    static CScriptArray* Create(asITypeInfo* arrayType, void* listBuffer);

    void AddRef() const;
    void Release() const;

    asITypeInfo* GetArrayObjectType() const { return m_ArrayType; }
    int GetArrayTypeId() const;
    int GetElementTypeId() const { return m_ElementTypeId; }

    asUINT GetSize() const;
    bool IsEmpty() const { return GetSize() == 0; }
    void Reserve(asUINT maxElements);
    void Resize(asUINT numElements);

    // The element: the object itself for object elements, else the address of
    // the value or handle. Null (and "Index out of bounds") past the end.
    void* At(asUINT index);
    const void* At(asUINT index) const;
    // Copies a value into an element; for handle elements value is the
    // address of the handle, whose object gains a reference.
    void SetValue(asUINT index, void* value);

    CScriptArray& operator=(const CScriptArray& other);
    bool operator==(const CScriptArray& other) const;

    void InsertAt(asUINT index, void* value);
    void InsertAt(asUINT index, const CScriptArray& other);
    void InsertLast(void* value);
    void RemoveAt(asUINT index);
    void RemoveLast();
    void RemoveRange(asUINT start, asUINT count);
    void SortAsc();
    void SortDesc();
    void SortAsc(asUINT startAt, asUINT count);
    void SortDesc(asUINT startAt, asUINT count);
    void Sort(asUINT startAt, asUINT count, bool ascending);
    void Sort(asIScriptFunction* less, asUINT startAt, asUINT count);
    void Reverse();
    int Find(void* value) const;
    int Find(asUINT startAt, void* value) const;
    int FindByRef(void* ref) const;
    int FindByRef(asUINT startAt, void* ref) const;

    // The element storage: values, or pointers for object and handle elements.
    void* GetBuffer();

protected:
    struct Buffer {
        asDWORD m_Capacity;
        asDWORD m_Count;
        alignas(8) asBYTE m_Data[8];
    };

    CScriptArray(asITypeInfo* arrayType, asUINT length, void* value);
    CScriptArray(asITypeInfo* arrayType, void* listBuffer);
    CScriptArray(const CScriptArray&) = delete;
    virtual ~CScriptArray();
    // Frees an array whose construction raised a script exception.
    static CScriptArray* Finish(CScriptArray* array);
    template <class Less>
    void InsertionSort(asUINT start, asUINT end, Less less, const ScriptArrayCompare& call);
    void SortPrimitives(asUINT start, asUINT count, bool ascending);

    bool HoldsObjects() const { return (m_ElementTypeId & asTYPEID_MASK_OBJECT) != 0; }
    bool HoldsHandles() const { return (m_ElementTypeId & asTYPEID_OBJHANDLE) != 0; }
    // Objects the array creates and assigns by value (not handles).
    bool HoldsValues() const { return HoldsObjects() && !HoldsHandles(); }
    asBYTE* Slot(asUINT index) const { return m_Buffer->m_Data + size_t(m_ElementSize) * index; }
    // What At answers for a slot.
    void* SlotRef(void* slot) const { return HoldsValues() ? *static_cast<void**>(slot) : slot; }
    // The object pointer behind a slot of an object or handle element. Handles
    // handed in by scripts may sit on the script stack, aligned to 4 bytes.
    static void* SlotObject(const void* slot) {
        void* obj;
        std::memcpy(&obj, slot, sizeof(obj));
        return obj;
    }
    asITypeInfo* ElementType() const;

    bool CheckMaxSize(asUINT count) const;
    Buffer* AllocBuffer(asUINT capacity) const;
    // Inserts delta default elements at index (or removes -delta from it).
    bool Resize(s64 delta, asUINT at);
    void Construct(asUINT start, asUINT end);
    void Destruct(asUINT start, asUINT end);
    void CopyElement(asBYTE* dst, const asBYTE* src);
    // Precondition of the comparing operations: object elements need a
    // comparison method; otherwise a script exception names the type.
    bool CheckComparable(bool equality) const;
    bool Equals(const void* a, const void* b, ScriptArrayCompare& call) const;
    bool Less(const void* a, const void* b, bool ascending, ScriptArrayCompare& call) const;

    // Sorts and searches call script code (comparators, opCmp, opEquals),
    // which must not change the array under them: while one runs, every
    // change is refused with a script exception.
    class BusyScope {
    public:
        explicit BusyScope(const CScriptArray& array) : m_Array(array) { ++m_Array.m_Busy; }
        ~BusyScope() { --m_Array.m_Busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        const CScriptArray& m_Array;
    };
    // True, with the script exception, while a sort or search runs.
    bool RefuseChange() const;

    mutable std::atomic<s32> m_RefCount{1};
    mutable u32 m_Busy = 0;
    asITypeInfo* m_ArrayType = nullptr;
    Buffer* m_Buffer = nullptr;
    s32 m_ElementSize = 0;
    s32 m_ElementTypeId = 0;
};

// Registers "array<class T>" (not as the default array type).
void RegisterScriptArray(asIScriptEngine* engine);

}  // namespace Vek
