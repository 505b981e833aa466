/*
 * Implements the script type array<T> as one native class that learns its element type at run
 * time. Primitives and handles lie in the slots themselves, while value elements are separate
 * objects the slots point to; Construct, Destruct and CopyElement deal with that difference.
 * Insertions, removals and length changes pass through Resize(delta, at), which opens or closes a
 * gap. Sorting and searching compare through script methods by way of ScriptArrayCompare, while
 * BusyScope marks the array as busy. RegisterScriptArray must run before any declaration that uses
 * array<T>.
 */
#include "engine/core/script/script_array.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace Vek {

namespace {

// User-data key of the per-instantiation comparison cache.
constexpr asPWORD kArrayCacheKey = 1000;
// The element storage never exceeds 2^32 - 12 bytes.
constexpr asQWORD kMaxArrayBytes = 0xFFFFFFFFull - 11;

// Kept as user data of each array type, so array<Foo> and array<Bar> have their own. A null
// function goes with a non-zero return code that says why.
struct ArrayCache {
    asIScriptFunction* m_CmpFunc = nullptr;
    asIScriptFunction* m_EqFunc = nullptr;
    // asNO_FUNCTION or asMULTIPLE_FUNCTIONS when the function is missing.
    int m_CmpReturnCode = 0;
    int m_EqReturnCode = 0;
};

// Without an active script, as when C++ code uses an array, the message is dropped and the caller
// sees only the failed result.
void RaiseException(const char* text) {
    if (asIScriptContext* ctx = asGetActiveContext()) ctx->SetException(text);
}

// Undoes the asAllocMem and placement new of FindComparisons when the engine discards the array
// type, hence the explicit destructor call.
void CleanupArrayCache(asITypeInfo* type) {
    if (auto* cache = static_cast<ArrayCache*>(type->GetUserData(kArrayCacheKey))) {
        cache->~ArrayCache();
        asFreeMem(cache);
    }
}

// An opCmp answering int or an opEquals answering bool, const where the
// elements are handles to const, taking the element type by &in or handle.
bool IsComparison(asIScriptFunction* fn, int elementTypeId, bool& isCmp) {
    const bool mustBeConst = (elementTypeId & asTYPEID_HANDLETOCONST) != 0;
    if (fn->GetParamCount() != 1 || (mustBeConst && !fn->IsReadOnly())) return false;
    asDWORD flags = 0;
    const int returnTypeId = fn->GetReturnTypeId(&flags);
    // A result returned by reference does not count, since the callers read it as a plain value.
    if (flags != asTM_NONE) return false;
    isCmp = returnTypeId == asTYPEID_INT32 && std::strcmp(fn->GetName(), "opCmp") == 0;
    const bool isEq = returnTypeId == asTYPEID_BOOL && std::strcmp(fn->GetName(), "opEquals") == 0;
    if (!isCmp && !isEq) return false;
    int paramTypeId = 0;
    fn->GetParam(0, &paramTypeId, &flags);
    // Clears the handle bits, so a parameter of Foo or Foo@ matches elements of either form.
    const int mask = ~(asTYPEID_OBJHANDLE | asTYPEID_HANDLETOCONST);
    if ((paramTypeId & mask) != (elementTypeId & mask)) return false;
    // With &in the parameter must be the object itself and not a handle to it. For elements that
    // are handles to const it must also promise not to change the object, as must a handle
    // parameter below.
    if (flags & asTM_INREF) return !(paramTypeId & asTYPEID_OBJHANDLE) && (!mustBeConst || (flags & asTM_CONST));
    if (paramTypeId & asTYPEID_OBJHANDLE) return !mustBeConst || (paramTypeId & asTYPEID_HANDLETOCONST);
    return false;
}

// The comparison methods of an array type's element type, found once.
ArrayCache* FindComparisons(asITypeInfo* arrayType) {
    if (auto* cache = static_cast<ArrayCache*>(arrayType->GetUserData(kArrayCacheKey))) return cache;
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // Looked up again under the lock: another thread may have stored the cache between the first
    // look and this one.
    if (auto* cache = static_cast<ArrayCache*>(arrayType->GetUserData(kArrayCacheKey))) return cache;
    void* memory = asAllocMem(sizeof(ArrayCache));
    if (!memory) {
        RaiseException("Out of memory");
        return nullptr;
    }
    auto* cache = new (memory) ArrayCache;
    const int elementTypeId = arrayType->GetSubTypeId();
    if (asITypeInfo* element = arrayType->GetEngine()->GetTypeInfoById(elementTypeId)) {
        for (asUINT i = 0; i < element->GetMethodCount(); ++i) {
            asIScriptFunction* fn = element->GetMethodByIndex(i);
            bool isCmp = false;
            if (!IsComparison(fn, elementTypeId, isCmp)) continue;
            asIScriptFunction*& found = isCmp ? cache->m_CmpFunc : cache->m_EqFunc;
            int& code = isCmp ? cache->m_CmpReturnCode : cache->m_EqReturnCode;
            // A second match clears the function but leaves the code, so a third one is not taken
            // for the first.
            if (found || code == asMULTIPLE_FUNCTIONS) {
                found = nullptr;
                code = asMULTIPLE_FUNCTIONS;
            } else {
                found = fn;
            }
        }
    }
    // Zero stays only where exactly one method was found.
    if (!cache->m_CmpFunc && !cache->m_CmpReturnCode) cache->m_CmpReturnCode = asNO_FUNCTION;
    if (!cache->m_EqFunc && !cache->m_EqReturnCode) cache->m_EqReturnCode = asNO_FUNCTION;
    // Stored last, because the look before the lock hands out whatever is there and must find it
    // complete.
    arrayType->SetUserData(cache, kArrayCacheKey);
    return cache;
}

// Copying the bytes allows reading from an address with no particular alignment.
template <class T>
T Load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Calls a binary predicate on primitive values of one type id.
template <class Fn>
bool VisitPrimitive(int typeId, const void* a, const void* b, Fn fn) {
    switch (typeId) {
    // Booleans are compared by truth, so two different non-zero bytes count as equal.
    case asTYPEID_BOOL: return fn(Load<u8>(a) != 0, Load<u8>(b) != 0);
    case asTYPEID_INT8: return fn(Load<s8>(a), Load<s8>(b));
    case asTYPEID_INT16: return fn(Load<s16>(a), Load<s16>(b));
    case asTYPEID_INT64: return fn(Load<s64>(a), Load<s64>(b));
    case asTYPEID_UINT8: return fn(Load<u8>(a), Load<u8>(b));
    case asTYPEID_UINT16: return fn(Load<u16>(a), Load<u16>(b));
    case asTYPEID_UINT32: return fn(Load<u32>(a), Load<u32>(b));
    case asTYPEID_UINT64: return fn(Load<u64>(a), Load<u64>(b));
    case asTYPEID_FLOAT: return fn(Load<f32>(a), Load<f32>(b));
    case asTYPEID_DOUBLE: return fn(Load<f64>(a), Load<f64>(b));
    default: return fn(Load<s32>(a), Load<s32>(b));  // int32 and enums
    }
}

// T has to match the stored element in size, as the slots are sorted in place as a plain array of
// T.
template <class T>
void StableSortValues(void* data, asUINT count, bool ascending) {
    T* first = static_cast<T*>(data);
    if (ascending)
        std::stable_sort(first, first + count, std::less<T>());
    else
        std::stable_sort(first, first + count, std::greater<T>());
}

}  // namespace

// A context for the comparison calls an array makes: the calling script's
// context (its state pushed) when there is one, else one from the engine's
// pool. A call that fails ends the operation; its exception is passed on to
// the calling script.
class ScriptArrayCompare {
public:
    explicit ScriptArrayCompare(asIScriptEngine* engine) : m_Engine(engine) {}
    // Gives the context back first and raises the exception after that, so the message lands on
    // the script that called the array method and not on the finished comparison call.
    ~ScriptArrayCompare() {
        if (m_Ctx) {
            if (m_Pushed)
                m_Ctx->PopState();
            else
                m_Engine->ReturnContext(m_Ctx);
        }
        if (!m_Exception.empty()) RaiseException(m_Exception.c_str());
    }
    ScriptArrayCompare(const ScriptArrayCompare&) = delete;
    ScriptArrayCompare& operator=(const ScriptArrayCompare&) = delete;

    // Once set it stays set and Prepare refuses further calls, so loops over elements test it to
    // stop early.
    bool Failed() const { return m_Failed; }

    // obj.fn(arg); the answer's low word.
    asDWORD CallMethod(asIScriptFunction* fn, void* obj, void* arg, bool byteResult) {
        if (!Prepare(fn)) return 0;
        m_Ctx->SetObject(obj);
        m_Ctx->SetArgObject(0, arg);
        // A bool result is valid in the low byte only, while opCmp needs the full word. A failed
        // call answers 0, which for opCmp reads as equal, so callers also ask Failed.
        return Run() ? (byteResult ? m_Ctx->GetReturnByte() : m_Ctx->GetReturnDWord()) : 0;
    }
    // fn(a, b) with both arguments by reference.
    bool CallLess(asIScriptFunction* fn, void* a, void* b) {
        if (!Prepare(fn)) return false;
        m_Ctx->SetArgAddress(0, a);
        m_Ctx->SetArgAddress(1, b);
        return Run() && m_Ctx->GetReturnByte() != 0;
    }

private:
    bool Prepare(asIScriptFunction* fn) {
        if (m_Failed) return false;
        // The context is fetched at the first call, so an operation that calls no script takes
        // none. The state is pushed once and later calls reuse it.
        if (!m_Ctx) {
            asIScriptContext* active = asGetActiveContext();
            if (active && active->GetEngine() == m_Engine && active->PushState() >= 0) {
                m_Ctx = active;
                m_Pushed = true;
            } else {
                // Reached when no script is running, when the running one belongs to another
                // engine, or when its state can't be pushed.
                m_Ctx = m_Engine->RequestContext();
            }
        }
        if (m_Ctx && m_Ctx->Prepare(fn) >= 0) return true;
        m_Failed = true;
        return false;
    }
    bool Run() {
        const int r = m_Ctx->Execute();
        if (r == asEXECUTION_FINISHED) return true;
        // Any other end, such as an abort, also counts as a failure, but only an exception leaves
        // a message to pass on.
        m_Failed = true;
        if (r == asEXECUTION_EXCEPTION && m_Ctx->GetExceptionString()) m_Exception = m_Ctx->GetExceptionString();
        return false;
    }

    asIScriptEngine* m_Engine;
    asIScriptContext* m_Ctx = nullptr;
    bool m_Pushed = false;
    bool m_Failed = false;
    std::string m_Exception;
};

// A constructor can't return a failure, so both ways it can go wrong are checked here: no storage,
// or a script exception raised while the elements were built. Release then runs the destructor and
// frees the memory, and the script gets null.
CScriptArray* CScriptArray::Finish(CScriptArray* array) {
    asIScriptContext* ctx = asGetActiveContext();
    if (!array->m_Buffer || (ctx && ctx->GetState() == asEXECUTION_EXCEPTION)) {
        array->Release();
        return nullptr;
    }
    return array;
}

CScriptArray* CScriptArray::Create(asITypeInfo* arrayType) { return Create(arrayType, 0u, nullptr); }

CScriptArray* CScriptArray::Create(asITypeInfo* arrayType, asUINT length) {
    return Create(arrayType, length, nullptr);
}

// Uses the library's allocator with placement new, because Release ends with a destructor call and
// asFreeMem.
CScriptArray* CScriptArray::Create(asITypeInfo* arrayType, asUINT length, void* value) {
    void* memory = asAllocMem(sizeof(CScriptArray));
    if (!memory) {
        RaiseException("Out of memory");
        return nullptr;
    }
    return Finish(new (memory) CScriptArray(arrayType, length, value));
}

CScriptArray* CScriptArray::Create(asITypeInfo* arrayType, void* listBuffer) {
    void* memory = asAllocMem(sizeof(CScriptArray));
    if (!memory) {
        RaiseException("Out of memory");
        return nullptr;
    }
    return Finish(new (memory) CScriptArray(arrayType, listBuffer));
}

// When the length is refused or memory runs out, m_Buffer stays null; the methods that touch the
// storage test for that.
CScriptArray::CScriptArray(asITypeInfo* arrayType, asUINT length, void* value) : m_ArrayType(arrayType) {
    m_ArrayType->AddRef();
    m_ElementTypeId = arrayType->GetSubTypeId();
    // Object and handle elements are stored as pointers, whatever the platform.
    m_ElementSize = HoldsObjects() ? s32(sizeof(void*))
                                   : arrayType->GetEngine()->GetSizeOfPrimitiveType(m_ElementTypeId);
    if (HoldsObjects()) FindComparisons(arrayType);
    if (!CheckMaxSize(length) || !(m_Buffer = AllocBuffer(length))) return;
    // Set before the elements are filled, since SetValue rejects an index at or past the count.
    m_Buffer->m_Count = length;
    Construct(0, length);
    if (value)
        for (asUINT i = 0; i < length; ++i) SetValue(i, value);
}

// The engine's list buffer holds the element count, then the elements packed:
// values of primitives, pointers for handles and reference objects (taken
// over here), value objects laid out one after the other.
CScriptArray::CScriptArray(asITypeInfo* arrayType, void* listBuffer) : CScriptArray(arrayType, 0u, nullptr) {
    if (!m_Buffer) return;
    const asUINT length = Load<asUINT>(listBuffer);
    asBYTE* source = static_cast<asBYTE*>(listBuffer) + sizeof(asUINT);
    if (HoldsValues() && !(ElementType()->GetFlags() & asOBJ_REF)) {
        // Value elements are first made by default and then assigned, because the slots hold
        // pointers while the list holds the objects themselves.
        if (!Resize(s64(length), 0)) return;
        asITypeInfo* type = ElementType();
        // With a 12-byte type, element 2 is read 24 bytes into the list.
        const size_t stride = type->GetSize();
        for (asUINT i = 0; i < length; ++i)
            if (void* element = SlotObject(Slot(i)))
                type->GetEngine()->AssignScriptObject(element, source + i * stride, type);
        return;
    }
    if (!CheckMaxSize(length)) return;
    Buffer* filled = AllocBuffer(length);
    if (!filled) return;
    // The delegated constructor made an empty buffer, so no elements need a release before a
    // buffer of the exact length takes its place.
    asFreeMem(m_Buffer);
    m_Buffer = filled;
    std::memcpy(m_Buffer->m_Data, source, size_t(length) * size_t(m_ElementSize));
    m_Buffer->m_Count = length;
    // The engine would release the objects left in its buffer.
    if (HoldsObjects()) std::memset(source, 0, size_t(length) * size_t(m_ElementSize));
}

CScriptArray::~CScriptArray() {
    if (m_Buffer) {
        // The elements go before the type, as Destruct gets the element type through m_ArrayType.
        Destruct(0, m_Buffer->m_Count);
        asFreeMem(m_Buffer);
    }
    if (m_ArrayType) m_ArrayType->Release();
}

void CScriptArray::AddRef() const { m_RefCount.fetch_add(1); }

void CScriptArray::Release() const {
    // fetch_sub returns the count before the decrease, so 1 marks the last reference.
    if (m_RefCount.fetch_sub(1) == 1) {
        auto* self = const_cast<CScriptArray*>(this);
        self->~CScriptArray();
        asFreeMem(self);
    }
}

int CScriptArray::GetArrayTypeId() const { return m_ArrayType->GetTypeId(); }

asUINT CScriptArray::GetSize() const { return m_Buffer ? m_Buffer->m_Count : 0; }

asITypeInfo* CScriptArray::ElementType() const { return m_ArrayType->GetSubType(); }

bool CScriptArray::CheckMaxSize(asUINT count) const {
    // Dividing avoids a product that could overflow. With 4-byte elements the limit is 4294967284
    // / 4 = 1073741821 elements.
    if (m_ElementSize > 0 && count > kMaxArrayBytes / asQWORD(m_ElementSize)) {
        RaiseException("Too large array size");
        return false;
    }
    return true;
}

CScriptArray::Buffer* CScriptArray::AllocBuffer(asUINT capacity) const {
    // The elements follow the header in the same block. They are left uninitialised with a count
    // of 0, so the caller has to fill the slots and set the count.
    const size_t bytes = offsetof(Buffer, m_Data) + size_t(capacity) * size_t(m_ElementSize);
    auto* buffer = static_cast<Buffer*>(asAllocMem(bytes));
    if (!buffer) {
        RaiseException("Out of memory");
        return nullptr;
    }
    buffer->m_Capacity = capacity;
    buffer->m_Count = 0;
    return buffer;
}

// Answers true when the change must not happen. During a sort or search the comparisons work on
// addresses of elements, and a resize from inside a script method would free or shift the slots
// under them.
bool CScriptArray::RefuseChange() const {
    if (!m_Busy) return false;
    RaiseException("Array cannot be changed during a sort or search");
    return true;
}

// Opens a gap of delta new elements at position at, or removes -delta elements starting there.
// False means that nothing was changed. True does not promise that every new value element exists,
// as Construct leaves null slots when the engine can't create one.
bool CScriptArray::Resize(s64 delta, asUINT at) {
    if (!m_Buffer || RefuseChange()) return false;
    const asUINT count = m_Buffer->m_Count;
    const size_t size = size_t(m_ElementSize);
    if (at > count) at = count;
    if (delta < 0) {
        // Removing 2 at position 1 from a b c d e: n is 2, b and c are released, d and e move down
        // to slot 1, and the count becomes 3.
        const asUINT n = asUINT(std::min<s64>(-delta, s64(count - at)));
        Destruct(at, at + n);
        std::memmove(Slot(at), Slot(at + n), size_t(count - at - n) * size);
        m_Buffer->m_Count = count - n;
        return true;
    }
    if (delta == 0) return true;
    // 64 bits hold the sum, so a count that would wrap in 32 bits is caught before the cast.
    const asQWORD wanted = asQWORD(count) + asQWORD(delta);
    if (wanted > 0xFFFFFFFFull) {
        RaiseException("Too large array size");
        return false;
    }
    if (!CheckMaxSize(asUINT(wanted))) return false;
    if (wanted > m_Buffer->m_Capacity) {
        // Grows geometrically so that appending stays linear overall.
        asQWORD capacity = std::max<asQWORD>(wanted, asQWORD(m_Buffer->m_Capacity) * 2);
        // The doubled capacity may pass the limit although wanted does not, so it is cut to the
        // largest count that fits.
        capacity = std::min<asQWORD>(capacity, kMaxArrayBytes / size);
        Buffer* grown = AllocBuffer(asUINT(capacity));
        if (!grown) return false;
        // Inserting 2 at position 1 into a b c with capacity 3: the capacity becomes 6, a goes to
        // slot 0, b and c go to slots 3 and 4, and Construct fills slots 1 and 2.
        std::memcpy(grown->m_Data, m_Buffer->m_Data, size_t(at) * size);
        std::memcpy(grown->m_Data + (at + size_t(delta)) * size, m_Buffer->m_Data + size_t(at) * size,
                    size_t(count - at) * size);
        // Only the block is freed. Its elements now belong to the new block, so releasing them
        // here would end objects still in use.
        asFreeMem(m_Buffer);
        m_Buffer = grown;
    } else {
        // The old and new places overlap when the gap is smaller than the tail being moved, which
        // memmove allows.
        std::memmove(Slot(at) + size_t(delta) * size, Slot(at), size_t(count - at) * size);
    }
    m_Buffer->m_Count = asUINT(wanted);
    Construct(at, at + asUINT(delta));
    return true;
}

// Primitives become 0 and handles null, while each value element gets an object made by default.
// Old bytes are overwritten without a release, so the range must hold nothing that is still owned.
void CScriptArray::Construct(asUINT start, asUINT end) {
    if (!HoldsValues()) {
        std::memset(Slot(start), 0, size_t(end - start) * size_t(m_ElementSize));
        return;
    }
    asITypeInfo* type = ElementType();
    asIScriptEngine* engine = type->GetEngine();
    for (asUINT i = start; i < end; ++i) {
        void* obj = engine->CreateScriptObject(type);
        std::memcpy(Slot(i), &obj, sizeof(obj));
        if (!obj) {
            // The engine has raised the reason; the rest stays empty.
            std::memset(Slot(i), 0, size_t(end - i) * sizeof(void*));
            return;
        }
    }
}

// Leaves the released pointers in the slots: the caller has to overwrite them, cut the count or
// free the block.
void CScriptArray::Destruct(asUINT start, asUINT end) {
    if (!HoldsObjects()) return;
    asITypeInfo* type = ElementType();
    asIScriptEngine* engine = type->GetEngine();
    for (asUINT i = start; i < end; ++i)
        if (void* obj = SlotObject(Slot(i))) engine->ReleaseScriptObject(obj, type);
}

// Expects dst to hold a valid element or zero, because a handle already there is released.
void CScriptArray::CopyElement(asBYTE* dst, const asBYTE* src) {
    if (!HoldsObjects()) {
        std::memcpy(dst, src, size_t(m_ElementSize));
        return;
    }
    asITypeInfo* type = ElementType();
    asIScriptEngine* engine = type->GetEngine();
    void* from = SlotObject(src);
    void* to = SlotObject(dst);
    if (HoldsHandles()) {
        // The new reference is taken before the old one is dropped. Copying a handle over itself
        // with a count of 1 goes to 2 and back to 1 instead of ending the object.
        if (from) engine->AddRefScriptObject(from, type);
        std::memcpy(dst, &from, sizeof(from));
        if (to) engine->ReleaseScriptObject(to, type);
    } else if (from && to) {
        // Assigns into the object already there, so the slot keeps its pointer. If either object
        // is missing, the target stays as it is.
        engine->AssignScriptObject(to, from, type);
    }
}

// The address is that of the object for value elements and of the slot for primitives and handles.
// A slot's address holds only until growth moves the storage or an insertion or removal shifts the
// slots.
void* CScriptArray::At(asUINT index) {
    if (!m_Buffer || index >= m_Buffer->m_Count) {
        RaiseException("Index out of bounds");
        return nullptr;
    }
    return SlotRef(Slot(index));
}

const void* CScriptArray::At(asUINT index) const { return const_cast<CScriptArray*>(this)->At(index); }

void* CScriptArray::GetBuffer() { return m_Buffer ? m_Buffer->m_Data : nullptr; }

void CScriptArray::SetValue(asUINT index, void* value) {
    // A null value is ignored without an exception; only a bad index raises one.
    if (!value || !m_Buffer || index >= m_Buffer->m_Count) {
        if (value) RaiseException("Index out of bounds");
        return;
    }
    if (HoldsValues()) {
        void* element = SlotObject(Slot(index));
        if (element) ElementType()->GetEngine()->AssignScriptObject(element, value, ElementType());
        return;
    }
    // A handle's or a primitive's bytes, copied like a slot.
    CopyElement(Slot(index), static_cast<const asBYTE*>(value));
}

// Sets the length first and then copies element by element, so value elements reuse the objects
// already there. Assigning an array to itself, or one of another array type, changes nothing.
CScriptArray& CScriptArray::operator=(const CScriptArray& other) {
    if (&other == this || other.m_ArrayType != m_ArrayType || !m_Buffer || !other.m_Buffer || RefuseChange())
        return *this;
    const asUINT n = other.GetSize();
    Resize(n);
    // Resize returns no result in this form, so the length shows whether it worked.
    if (GetSize() != n) return *this;
    for (asUINT i = 0; i < n; ++i) CopyElement(Slot(i), other.Slot(i));
    return *this;
}

void CScriptArray::Resize(asUINT numElements) {
    if (!m_Buffer || !CheckMaxSize(numElements)) return;
    const asUINT count = m_Buffer->m_Count;
    // From 5 to 3 gives delta -2 at 3, and from 3 to 5 gives +2 at 3, so the change falls at the
    // end in both directions.
    Resize(s64(numElements) - s64(count), std::min(numElements, count));
}

// Only raises the capacity. The elements move as bytes with their ownership, so the old block is
// freed without releasing them.
void CScriptArray::Reserve(asUINT maxElements) {
    if (!m_Buffer || RefuseChange() || maxElements <= m_Buffer->m_Capacity || !CheckMaxSize(maxElements)) return;
    Buffer* grown = AllocBuffer(maxElements);
    if (!grown) return;
    std::memcpy(grown->m_Data, m_Buffer->m_Data, size_t(m_Buffer->m_Count) * size_t(m_ElementSize));
    grown->m_Count = m_Buffer->m_Count;
    asFreeMem(m_Buffer);
    m_Buffer = grown;
}

void CScriptArray::InsertAt(asUINT index, void* value) {
    if (!m_Buffer) return;
    // An index equal to the count is allowed and appends.
    if (index > m_Buffer->m_Count) {
        RaiseException("Index out of bounds");
        return;
    }
    if (HoldsValues()) {
        // Objects never move when the storage grows.
        if (Resize(1, index)) SetValue(index, value);
        return;
    }
    // The value may sit in this array's own storage.
    asBYTE copy[sizeof(u64)] = {};
    // Resize may free or shift the storage that value points into, so the bytes are saved first.
    // Eight bytes hold the widest primitive and a handle.
    std::memcpy(copy, value, size_t(m_ElementSize));
    // The new slot starts as zero, so SetValue finds no old handle to release and just adds a
    // reference for the inserted one.
    if (Resize(1, index)) SetValue(index, copy);
}

void CScriptArray::InsertAt(asUINT index, const CScriptArray& other) {
    if (!m_Buffer || !other.m_Buffer) return;
    if (other.m_ArrayType != m_ArrayType) {
        RaiseException("Mismatching array types");
        return;
    }
    if (index > m_Buffer->m_Count) {
        RaiseException("Index out of bounds");
        return;
    }
    // Taken before the resize, which also changes the size of other when it is this same array.
    const asUINT n = other.GetSize();
    if (n == 0 || !Resize(n, index)) return;
    for (asUINT k = 0; k < n; ++k) {
        // Inserting an array into itself: its elements behind index moved by n.
        const asBYTE* src = &other == this ? Slot(k < index ? k : k + n) : other.Slot(k);
        // Inserting a b c into itself at 1 first leaves a _ _ _ b c. k = 0 reads slot 0, k = 1 and
        // 2 read slots 4 and 5, and the result is a a b c b c.
        CopyElement(Slot(index + k), src);
    }
}

void CScriptArray::InsertLast(void* value) { InsertAt(GetSize(), value); }

void CScriptArray::RemoveAt(asUINT index) {
    if (!m_Buffer || index >= m_Buffer->m_Count) {
        RaiseException("Index out of bounds");
        return;
    }
    Resize(-1, index);
}

// On an empty array 0 - 1 wraps to the largest index, and RemoveAt raises its exception.
void CScriptArray::RemoveLast() { RemoveAt(GetSize() - 1); }

void CScriptArray::RemoveRange(asUINT start, asUINT count) {
    if (count == 0) return;
    if (!m_Buffer || start > m_Buffer->m_Count) {
        RaiseException("Index out of bounds");
        return;
    }
    // A count past the end is cut: start 3 and count 10 on 5 elements remove 2. The sign is
    // applied in 64 bits, as negating the unsigned number would ask for a huge insertion.
    Resize(-s64(std::min(count, m_Buffer->m_Count - start)), start);
}

// Has to come before Less and Equals are used on objects. Ordering needs opCmp, while equality
// takes opEquals or opCmp. The exception is raised here once, before any element is compared.
bool CScriptArray::CheckComparable(bool equality) const {
    if (!HoldsObjects()) return true;
    const ArrayCache* cache = FindComparisons(m_ArrayType);
    if (!cache) return false;
    if (cache->m_CmpFunc || (equality && cache->m_EqFunc)) return true;
    const int code = equality ? cache->m_EqReturnCode : cache->m_CmpReturnCode;
    const char* format = nullptr;
    if (equality)
        format = code == asMULTIPLE_FUNCTIONS ? "Type '%s' has multiple matching opEquals or opCmp methods"
                                              : "Type '%s' does not have a matching opEquals or opCmp method";
    else
        format = code == asMULTIPLE_FUNCTIONS ? "Type '%s' has multiple matching opCmp methods"
                                              : "Type '%s' does not have a matching opCmp method";
    char text[512];
    std::snprintf(text, sizeof(text), format, ElementType()->GetName());
    RaiseException(text);
    return false;
}

// Both pointers are addresses as SlotRef gives them, so for handles the object is one step
// further.
bool CScriptArray::Equals(const void* a, const void* b, ScriptArrayCompare& call) const {
    if (!HoldsObjects()) return VisitPrimitive(m_ElementTypeId, a, b, [](auto x, auto y) { return x == y; });
    void* objA = HoldsHandles() ? SlotObject(a) : const_cast<void*>(a);
    void* objB = HoldsHandles() ? SlotObject(b) : const_cast<void*>(b);
    // An object equals itself without asking the script, and a null handle equals only another
    // null.
    if (objA == objB) return true;
    if (!objA || !objB) return false;
    const ArrayCache* cache = FindComparisons(m_ArrayType);
    if (cache->m_EqFunc) return call.CallMethod(cache->m_EqFunc, objA, objB, true) != 0;
    // CallMethod answers 0 for a failed call as well, which would read as equal, hence the last
    // test.
    return cache->m_CmpFunc && s32(call.CallMethod(cache->m_CmpFunc, objA, objB, false)) == 0 && !call.Failed();
}

bool CScriptArray::Less(const void* a, const void* b, bool ascending, ScriptArrayCompare& call) const {
    // Descending order swaps the operands instead of negating the answer, so equal elements still
    // count as not less and keep their order. It also puts null handles last.
    if (!ascending) std::swap(a, b);
    if (!HoldsObjects()) return VisitPrimitive(m_ElementTypeId, a, b, [](auto x, auto y) { return x < y; });
    void* objA = HoldsHandles() ? SlotObject(a) : const_cast<void*>(a);
    void* objB = HoldsHandles() ? SlotObject(b) : const_cast<void*>(b);
    // Null handles sort first.
    if (!objA || !objB) return !objA && objB;
    const ArrayCache* cache = FindComparisons(m_ArrayType);
    // Relies on m_CmpFunc being set, which CheckComparable(false) has to confirm beforehand.
    return s32(call.CallMethod(cache->m_CmpFunc, objA, objB, false)) < 0;
}

// Stable, and safe with comparisons that contradict each other. Positions are
// sorted rather than slots, so the comparisons always see every element in
// its own slot (also when they write elements); the slots move once at the end.
template <class LessFn>
void CScriptArray::InsertionSort(asUINT start, asUINT end, LessFn less, const ScriptArrayCompare& call) {
    const asUINT n = end - start;
    const size_t size = size_t(m_ElementSize);
    struct Freer {
        void operator()(void* p) const { asFreeMem(p); }
    };
    std::unique_ptr<asUINT[], Freer> order(static_cast<asUINT*>(asAllocMem(size_t(n) * sizeof(asUINT))));
    std::unique_ptr<asBYTE[], Freer> sorted(static_cast<asBYTE*>(asAllocMem(size_t(n) * size)));
    if (!order || !sorted) {
        RaiseException("Out of memory");
        return;
    }
    for (asUINT k = 0; k < n; ++k) order[k] = start + k;
    // Values 30 10 20 start with order 0 1 2. Moving 10 gives 1 0 2, then 20 passes 30 but not 10
    // and gives 1 2 0, so the slots come out as 10 20 30.
    for (asUINT i = 1; i < n && !call.Failed(); ++i) {
        const asUINT held = order[i];
        asUINT j = i;
        while (j > 0 && less(SlotRef(Slot(held)), SlotRef(Slot(order[j - 1]))) && !call.Failed()) {
            order[j] = order[j - 1];
            --j;
        }
        // Put back even when a call has failed, so order still names every slot once and the copy
        // below neither loses nor doubles an element.
        order[j] = held;
    }
    for (asUINT k = 0; k < n; ++k) std::memcpy(sorted.get() + size_t(k) * size, Slot(order[k]), size);
    // Moves bytes only: the same references end up in other slots, so no counts change.
    std::memcpy(Slot(start), sorted.get(), size_t(n) * size);
}

void CScriptArray::SortPrimitives(asUINT start, asUINT count, bool ascending) {
    void* data = Slot(start);
    switch (m_ElementTypeId) {
    case asTYPEID_BOOL: return StableSortValues<bool>(data, count, ascending);
    case asTYPEID_INT8: return StableSortValues<s8>(data, count, ascending);
    case asTYPEID_INT16: return StableSortValues<s16>(data, count, ascending);
    case asTYPEID_INT64: return StableSortValues<s64>(data, count, ascending);
    case asTYPEID_UINT8: return StableSortValues<u8>(data, count, ascending);
    case asTYPEID_UINT16: return StableSortValues<u16>(data, count, ascending);
    case asTYPEID_UINT32: return StableSortValues<u32>(data, count, ascending);
    case asTYPEID_UINT64: return StableSortValues<u64>(data, count, ascending);
    case asTYPEID_FLOAT:
    case asTYPEID_DOUBLE: {
        // Floating values may be NaN, which std::stable_sort's ordering rules exclude.
        ScriptArrayCompare none(m_ArrayType->GetEngine());
        // Comparing primitives calls no script, so none just fills the parameter and never fetches
        // a context.
        InsertionSort(start, start + count, [&](void* a, void* b) { return Less(a, b, ascending, none); }, none);
        return;
    }
    default: return StableSortValues<s32>(data, count, ascending);  // int32 and enums
    }
}

void CScriptArray::SortAsc() { Sort(0, GetSize(), true); }
void CScriptArray::SortDesc() { Sort(0, GetSize(), false); }
void CScriptArray::SortAsc(asUINT startAt, asUINT count) { Sort(startAt, count, true); }
void CScriptArray::SortDesc(asUINT startAt, asUINT count) { Sort(startAt, count, false); }

// A count below 2 returns before the range check, so a start past the end with count 1 raises
// nothing.
void CScriptArray::Sort(asUINT startAt, asUINT count, bool ascending) {
    if (RefuseChange() || !CheckComparable(false) || count < 2) return;
    const asUINT size = GetSize();
    // Added in 64 bits: start 2 with count 4294967295 gives 4294967297 and is refused, where 32
    // bits would wrap to 1.
    if (startAt >= size || asQWORD(startAt) + count > size) {
        RaiseException("Index out of bounds");
        return;
    }
    if (!HoldsObjects()) return SortPrimitives(startAt, count, ascending);
    BusyScope busy(*this);
    // Declared after busy and so destroyed before it: the script's context is restored while the
    // array is still marked.
    ScriptArrayCompare call(m_ArrayType->GetEngine());
    InsertionSort(startAt, startAt + count, [&](void* a, void* b) { return Less(a, b, ascending, call); }, call);
}

void CScriptArray::Sort(asIScriptFunction* less, asUINT startAt, asUINT count) {
    if (!less || count < 2 || RefuseChange()) return;
    const asUINT size = GetSize();
    // Cuts the range to the array, where the built-in order raises an exception. The script
    // default uint(-1) relies on this: start 2 on 5 elements gives end 5.
    const asUINT end = asUINT(std::min<asQWORD>(asQWORD(startAt) + count, size));
    if (startAt >= end) return;
    BusyScope busy(*this);
    ScriptArrayCompare call(m_ArrayType->GetEngine());
    InsertionSort(startAt, end, [&](void* a, void* b) { return call.CallLess(less, a, b); }, call);
}

void CScriptArray::Reverse() {
    if (RefuseChange()) return;
    const asUINT n = GetSize();
    const size_t size = size_t(m_ElementSize);
    asBYTE held[sizeof(u64)];
    // Swaps pairs from the outside in, and the middle element of an odd number stays. Raw bytes
    // are exchanged, so no reference counts change and no script runs.
    for (asUINT i = 0; i < n / 2; ++i) {
        std::memcpy(held, Slot(i), size);
        std::memcpy(Slot(i), Slot(n - 1 - i), size);
        std::memcpy(Slot(n - 1 - i), held, size);
    }
}

int CScriptArray::Find(void* value) const { return Find(0, value); }

// A start at or past the end just gives -1. A failed comparison gives -1 too, and its exception is
// raised when call is destroyed.
int CScriptArray::Find(asUINT startAt, void* value) const {
    if (!CheckComparable(true)) return -1;
    BusyScope busy(*this);
    ScriptArrayCompare call(m_ArrayType->GetEngine());
    for (asUINT i = startAt; i < GetSize() && !call.Failed(); ++i)
        if (Equals(SlotRef(Slot(i)), value, call) && !call.Failed()) return int(i);
    return -1;
}

int CScriptArray::FindByRef(void* ref) const { return FindByRef(0, ref); }

// Looks for identity, not equality: handles match when they point to the same object, two null
// handles match, and no comparison method is needed.
int CScriptArray::FindByRef(asUINT startAt, void* ref) const {
    const void* wanted = HoldsHandles() ? SlotObject(ref) : ref;
    for (asUINT i = startAt; i < GetSize(); ++i) {
        const void* element = HoldsHandles() ? SlotObject(Slot(i)) : SlotRef(Slot(i));
        if (element == wanted) return int(i);
    }
    return -1;
}

bool CScriptArray::operator==(const CScriptArray& other) const {
    // Different lengths are settled before CheckComparable and need no comparison method. Two
    // empty arrays of an element type without one still raise the exception.
    if (other.m_ArrayType != m_ArrayType || other.GetSize() != GetSize()) return false;
    if (!CheckComparable(true)) return false;
    // Both arrays are marked, as a script method called for an element could try to change either.
    BusyScope busy(*this), otherBusy(other);
    ScriptArrayCompare call(m_ArrayType->GetEngine());
    for (asUINT i = 0; i < GetSize(); ++i)
        if (!Equals(SlotRef(Slot(i)), other.SlotRef(other.Slot(i)), call) || call.Failed()) return false;
    return true;
}

namespace {

// Construct makes value elements without arguments, so a type that has only constructors with
// parameters can't fill new slots.
bool HasDefaultConstructor(asITypeInfo* type) {
    for (asUINT i = 0; i < type->GetBehaviourCount(); ++i) {
        asEBehaviours behaviour;
        asIScriptFunction* fn = type->GetBehaviourByIndex(i, &behaviour);
        if (behaviour == asBEHAVE_CONSTRUCT && fn->GetParamCount() == 0) return true;
    }
    return false;
}

// The counterpart for reference types, which the engine makes through factories instead of
// constructors.
bool HasDefaultFactory(asITypeInfo* type) {
    for (asUINT i = 0; i < type->GetFactoryCount(); ++i)
        if (type->GetFactoryByIndex(i)->GetParamCount() == 0) return true;
    return false;
}

// Decides at compile time whether array<T> can exist for a T.
bool ArrayTemplateCallback(asITypeInfo* arrayType, bool& dontGarbageCollect) {
    // Arrays never join the garbage collection, whatever they hold.
    dontGarbageCollect = true;
    const int typeId = arrayType->GetSubTypeId();
    if (typeId == asTYPEID_VOID) return false;
    // Primitives and handles always pass: their new slots are zeroed and no object has to be made.
    if (!(typeId & asTYPEID_MASK_OBJECT) || (typeId & asTYPEID_OBJHANDLE)) return true;
    asIScriptEngine* engine = arrayType->GetEngine();
    asITypeInfo* element = engine->GetTypeInfoById(typeId);
    const asDWORD flags = element->GetFlags();
    // Plain-data values pass without a constructor; other value types need one that takes no
    // parameters.
    if ((flags & asOBJ_VALUE) && !(flags & asOBJ_POD) && !HasDefaultConstructor(element)) {
        engine->WriteMessage("array", 0, 0, asMSGTYPE_ERROR, "The subtype has no default constructor");
        return false;
    }
    if ((flags & asOBJ_REF) && !engine->GetEngineProperty(asEP_DISALLOW_VALUE_ASSIGN_FOR_REF_TYPE) &&
        !HasDefaultFactory(element)) {
        engine->WriteMessage("array", 0, 0, asMSGTYPE_ERROR, "The subtype has no default factory");
        return false;
    }
    return true;
}

void ArrayAddRef(const CScriptArray* a) { a->AddRef(); }
void ArrayRelease(const CScriptArray* a) { a->Release(); }

}  // namespace

void RegisterScriptArray(asIScriptEngine* engine) {
    const char* const kArray = "array<T>";
    engine->SetTypeInfoUserDataCleanupCallback(CleanupArrayCache, kArrayCacheKey);
    engine->RegisterObjectType("array<class T>", 0, asOBJ_REF | asOBJ_TEMPLATE);

    // The leading int&in of the callback and the factories is the asITypeInfo of the concrete
    // array type, which the engine passes by itself.
    engine->RegisterObjectBehaviour(kArray, asBEHAVE_TEMPLATE_CALLBACK, "bool f(int&in, bool&out)",
                                    asFUNCTION(ArrayTemplateCallback), asCALL_CDECL);
    engine->RegisterObjectBehaviour(kArray, asBEHAVE_FACTORY, "array<T>@ f(int&in)",
                                    asFUNCTIONPR(CScriptArray::Create, (asITypeInfo*), CScriptArray*), asCALL_CDECL);
    engine->RegisterObjectBehaviour(kArray, asBEHAVE_FACTORY, "array<T>@ f(int&in, uint length)",
                                    asFUNCTIONPR(CScriptArray::Create, (asITypeInfo*, asUINT), CScriptArray*),
                                    asCALL_CDECL);
    engine->RegisterObjectBehaviour(kArray, asBEHAVE_FACTORY, "array<T>@ f(int&in, uint length, const T &in value)",
                                    asFUNCTIONPR(CScriptArray::Create, (asITypeInfo*, asUINT, void*), CScriptArray*),
                                    asCALL_CDECL);
    // The repeat pattern makes the engine lay the list out as a count followed by the elements,
    // the form the list constructor reads.
    engine->RegisterObjectBehaviour(kArray, asBEHAVE_LIST_FACTORY, "array<T>@ f(int&in type, int&in list) {repeat T}",
                                    asFUNCTIONPR(CScriptArray::Create, (asITypeInfo*, void*), CScriptArray*),
                                    asCALL_CDECL);
    engine->RegisterObjectBehaviour(kArray, asBEHAVE_ADDREF, "void f()", asFUNCTION(ArrayAddRef), asCALL_CDECL_OBJLAST);
    engine->RegisterObjectBehaviour(kArray, asBEHAVE_RELEASE, "void f()", asFUNCTION(ArrayRelease), asCALL_CDECL_OBJLAST);

    struct Method {
        const char* m_Decl;
        asSFuncPtr m_Fn;
    };
    // Several script names lead to one method, such as insertAt and insert, or length and size.
    // asMETHODPR picks an overload by its parameters, so a changed C++ signature must be changed
    // here and in the declaration string too.
    const Method methods[] = {
        {"T &opIndex(uint index)", asMETHODPR(CScriptArray, At, (asUINT), void*)},
        {"const T &opIndex(uint index) const", asMETHODPR(CScriptArray, At, (asUINT) const, const void*)},
        {"array<T> &opAssign(const array<T>&in)",
         asMETHODPR(CScriptArray, operator=, (const CScriptArray&), CScriptArray&)},
        {"void insertAt(uint index, const T&in value)", asMETHODPR(CScriptArray, InsertAt, (asUINT, void*), void)},
        {"void insert(uint index, const T&in value)", asMETHODPR(CScriptArray, InsertAt, (asUINT, void*), void)},
        {"void insertAt(uint index, const array<T>& arr)",
         asMETHODPR(CScriptArray, InsertAt, (asUINT, const CScriptArray&), void)},
        {"void insert(uint index, const array<T>& arr)",
         asMETHODPR(CScriptArray, InsertAt, (asUINT, const CScriptArray&), void)},
        {"void insertLast(const T&in value)", asMETHOD(CScriptArray, InsertLast)},
        {"void push_back(const T&in)", asMETHOD(CScriptArray, InsertLast)},
        {"void removeAt(uint index)", asMETHOD(CScriptArray, RemoveAt)},
        {"void erase(uint)", asMETHOD(CScriptArray, RemoveAt)},
        {"void removeLast()", asMETHOD(CScriptArray, RemoveLast)},
        {"void pop_back()", asMETHOD(CScriptArray, RemoveLast)},
        {"void removeRange(uint start, uint count)", asMETHOD(CScriptArray, RemoveRange)},
        {"uint length() const", asMETHOD(CScriptArray, GetSize)},
        {"uint get_length() const", asMETHOD(CScriptArray, GetSize)},
        {"uint size() const", asMETHOD(CScriptArray, GetSize)},
        {"void resize(uint length)", asMETHODPR(CScriptArray, Resize, (asUINT), void)},
        {"void set_length(uint)", asMETHODPR(CScriptArray, Resize, (asUINT), void)},
        {"void reserve(uint length)", asMETHOD(CScriptArray, Reserve)},
        {"void sortAsc()", asMETHODPR(CScriptArray, SortAsc, (), void)},
        {"void sortAsc(uint startAt, uint count)", asMETHODPR(CScriptArray, SortAsc, (asUINT, asUINT), void)},
        {"void sortDesc()", asMETHODPR(CScriptArray, SortDesc, (), void)},
        {"void sortDesc(uint startAt, uint count)", asMETHODPR(CScriptArray, SortDesc, (asUINT, asUINT), void)},
    };
    for (const Method& m : methods) engine->RegisterObjectMethod(kArray, m.m_Decl, m.m_Fn, asCALL_THISCALL);

    // The callback type has to exist before the sort declaration names it, so sort is registered
    // from a second table after this line.
    engine->RegisterFuncdef("bool array<T>::less(const T&in a, const T&in b)");
    const Method tail[] = {
        {"void sort(const less &in, uint startAt = 0, uint count = uint(-1))",
         asMETHODPR(CScriptArray, Sort, (asIScriptFunction*, asUINT, asUINT), void)},
        {"void reverse()", asMETHOD(CScriptArray, Reverse)},
        {"int find(const T&in if_handle_then_const value) const",
         asMETHODPR(CScriptArray, Find, (void*) const, int)},
        {"int find(uint startAt, const T&in if_handle_then_const value) const",
         asMETHODPR(CScriptArray, Find, (asUINT, void*) const, int)},
        {"int findByRef(const T&in if_handle_then_const value) const",
         asMETHODPR(CScriptArray, FindByRef, (void*) const, int)},
        {"int findByRef(uint startAt, const T&in if_handle_then_const value) const",
         asMETHODPR(CScriptArray, FindByRef, (asUINT, void*) const, int)},
        {"bool opEquals(const array<T>&in) const", asMETHOD(CScriptArray, operator==)},
        {"bool isEmpty() const", asMETHOD(CScriptArray, IsEmpty)},
        {"bool empty() const", asMETHOD(CScriptArray, IsEmpty)},
    };
    for (const Method& m : tail) engine->RegisterObjectMethod(kArray, m.m_Decl, m.m_Fn, asCALL_THISCALL);
}

}  // namespace Vek
