// Launch shortcuts and their resolution through the shell-link object.
#include "shell/shell_link.h"
#include "shell/shortcut.h"
#include "shell/special_folders.h"
#include "shell/win32/system_text.h"
#include "statement/text.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace shell {

namespace {

// An interface pointer released on every path.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (m_p)
            m_p->Release();
    }
    // Copying is barred, so that no two holders release the same pointer.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return m_p; }
    T* get() const { return m_p; }
    // Hands out the address of the held pointer for a creating or querying call to fill; it does
    // not release a pointer already held, and each use here is on a fresh holder.
    void** out() { return reinterpret_cast<void**>(&m_p); }

private:
    T* m_p = nullptr;
};

} // namespace

std::u16string shortcutExtension() {
    return u".lnk";
}

std::u16string systemErrorText(long hresult) {
    // The HRESULT is passed on as a DWORD to the system's message lookup.
    return systemText(static_cast<DWORD>(hresult));
}

bool shortcutFolderChanged(const std::u16string&) {
    return true; // the shell watches its folders itself
}

void initializeShellObjects() {
    // Joins the calling thread to a single-threaded apartment, which the CoCreateInstance calls
    // below need; its result is not checked.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

struct ShellLink::Impl {
    ComPtr<IShellLinkW> link;
};

ShellLink::ShellLink() : m_impl(std::make_unique<Impl>()) {
    // The link object is created in-process with its wide-character interface; a failure throws
    // with the system text and the code in decimal.
    const HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW, m_impl->link.out());
    if (FAILED(hr))
        throw ShellError(statement::toUtf8(systemErrorText(hr)) +
                         " HRESULT=" + statement::toUtf8(hresultDecimal(hr)));
}

ShellLink::~ShellLink() = default;

long ShellLink::SetPath(const std::u16string& quotedTarget) {
    return m_impl->link->SetPath(wide(quotedTarget));
}

long ShellLink::SetArguments(const std::u16string& arguments) {
    return m_impl->link->SetArguments(wide(arguments));
}

long ShellLink::SetWorkingDirectory(const std::u16string& folder) {
    return m_impl->link->SetWorkingDirectory(wide(folder));
}

long ShellLink::SetDescription(const std::u16string& text) {
    return m_impl->link->SetDescription(wide(text));
}

// Saving goes through the link's IPersistFile interface, and either failure code is returned as
// is.
long ShellLink::Save(const NativePath& fileName) {
    ComPtr<IPersistFile> file;
    const HRESULT hr = m_impl->link->QueryInterface(IID_IPersistFile, file.out());
    if (FAILED(hr))
        return hr;
    return file->Save(fileName.native().c_str(), FALSE);
}

// Returns the input path unchanged when the link object cannot be made or the file does not load
// as a link; only a loaded link yields its target.
NativePath ResolveShortcut(const NativePath& path) {
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                link.out())))
        return path;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.out())))
        return path;
    // Every file that is not a shell link, a statement among them, passes through here.
    if (FAILED(file->Load(path.native().c_str(), STGM_READ)))
        return path;
    link->Resolve(nullptr, SLR_ANY_MATCH);
    // The buffer starts zeroed, so a GetPath that writes nothing yields an empty path, not the
    // input.
    wchar_t buffer[MAX_PATH] = {};
    link->GetPath(buffer, MAX_PATH, nullptr, SLGP_UNCPRIORITY);
    return NativePath(buffer);
}

} // namespace shell
