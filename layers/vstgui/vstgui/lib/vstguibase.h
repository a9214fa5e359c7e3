#pragma once

#include <cstdint>
#include <utility>

namespace VSTGUI
{

using UTF8StringPtr = const char*;
using IdStringPtr = const char*;
using CCoord = double;

// Reference counting as VSTGUI objects use it: a new object carries one reference.
// Threading: not atomic; every VSTGUI object lives on the UI thread.
class IReference
{
public:
    virtual ~IReference() noexcept = default;
    virtual void remember() = 0;
    virtual void forget() = 0;
};

template <typename T> class ReferenceCounted : virtual public IReference
{
public:
    ReferenceCounted() = default;
    // A copy is a new object: it starts with its own single reference.
    ReferenceCounted(const ReferenceCounted&) : IReference() {}
    ReferenceCounted& operator=(const ReferenceCounted&) { return *this; }

    void remember() override { ++nbReference; }
    void forget() override
    {
        if (--nbReference == 0)
        {
            beforeDelete();
            delete this;
        }
    }
    int32_t getNbReference() const { return static_cast<int32_t>(nbReference); }

    virtual void beforeDelete() {}

private:
    T nbReference{1};
};

using NonAtomicReferenceCounted = ReferenceCounted<int32_t>;

// Owns one reference of a ReferenceCounted object.
// Threading: as the object it points to.
template <class I> class SharedPointer
{
public:
    SharedPointer() noexcept = default;
    SharedPointer(I* p, bool remember = true) noexcept : ptr(p)
    {
        if (ptr && remember)
            ptr->remember();
    }
    SharedPointer(const SharedPointer& other) noexcept : SharedPointer(other.ptr) {}
    template <class T>
    SharedPointer(const SharedPointer<T>& other) noexcept : SharedPointer(other.get())
    {
    }
    SharedPointer(SharedPointer&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    ~SharedPointer() noexcept
    {
        if (ptr)
            ptr->forget();
    }

    SharedPointer& operator=(I* p) noexcept
    {
        if (p != ptr)
        {
            if (p)
                p->remember();
            if (ptr)
                ptr->forget();
            ptr = p;
        }
        return *this;
    }
    SharedPointer& operator=(const SharedPointer& other) noexcept { return *this = other.ptr; }
    SharedPointer& operator=(SharedPointer&& other) noexcept
    {
        if (this != &other)
        {
            if (ptr)
                ptr->forget();
            ptr = std::exchange(other.ptr, nullptr);
        }
        return *this;
    }

    I* get() const noexcept { return ptr; }
    I* operator->() const noexcept { return ptr; }
    I& operator*() const noexcept { return *ptr; }
    operator I*() const noexcept { return ptr; }
    explicit operator bool() const noexcept { return ptr != nullptr; }

    template <class T> T* cast() const { return dynamic_cast<T*>(ptr); }

private:
    I* ptr{nullptr};
};

// Takes over the creation reference of a new object.
template <class I> SharedPointer<I> owned(I* p) noexcept
{
    return SharedPointer<I>(p, false);
}
template <class I> SharedPointer<I> shared(I* p) noexcept
{
    return SharedPointer<I>(p, true);
}
template <class I, typename... Args> SharedPointer<I> makeOwned(Args&&... args)
{
    return SharedPointer<I>(new I(std::forward<Args>(args)...), false);
}

} // namespace VSTGUI
