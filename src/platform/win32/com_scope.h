#pragma once

// The little COM the services need: the library held while they use it, and interfaces released
// when they go out of scope.

#include <windows.h>

#include <objbase.h>

namespace tess::platform::win32 {

// COM for this thread while the object lives. A thread that has COM already in the other
// threading model keeps it: the objects used here work in both.
class ComScope {
  public:
    ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        if (SUCCEEDED(result_)) {
            ::CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    HRESULT result_;
};

template <class Interface> class ComRef {
  public:
    ComRef() = default;
    ~ComRef()
    {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;

    Interface** put() { return &pointer_; }
    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

  private:
    Interface* pointer_ = nullptr;
};

} // namespace tess::platform::win32
