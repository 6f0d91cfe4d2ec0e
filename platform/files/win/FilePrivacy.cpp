#include "platform/files/FilePrivacy.h"

#include <vector>

#include "platform/files/FileHandle.h"
#include "platform/files/FileStream.h"
#include "platform/files/win/WidePath.h"
#include "platform/sysutils/win/ProcessToken.h"
#include "platform/sysutils/win/WinApi.h"

// The Windows rule: the file's owner and access list, read from an open handle of the entry itself,
// so that what is judged is what was opened.

namespace {

// The rights that let a principal change a file: its content, and its access list and owner (through
// which it could give itself everything).
constexpr DWORD kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER;
// Any right at all.
constexpr DWORD kAnyRight = ~DWORD{0};

HANDLE SystemHandle(const TFileHandle& file) {
    return reinterpret_cast<HANDLE>(file.Get());
}

// The principals who may hold rights on a file of the user's own: the user, the owner the user's
// token gives new objects, SYSTEM, the Administrators group, and OWNER RIGHTS (whoever owns it).
class TTrustedPrincipals {
public:
    TTrustedPrincipals()
        : user_(detail::ProcessTokenSid(TokenUser)),
          tokenOwner_(detail::ProcessTokenSid(TokenOwner)),
          system_(WellKnown(WinLocalSystemSid)),
          administrators_(WellKnown(WinBuiltinAdministratorsSid)),
          ownerRights_(WellKnown(WinCreatorOwnerRightsSid)) {}

    // The identifiers that keep all rights on a file claimed as private: the user, SYSTEM and the
    // Administrators group (those that could be had).
    std::vector<PSID> Keepers() const {
        std::vector<PSID> keepers;
        for (const auto* sid : {&user_, &system_, &administrators_})
            if (!sid->empty()) keepers.push_back(const_cast<BYTE*>(sid->data()));
        return keepers;
    }

    // Whether an owner makes a file the user's own; never when the user's token could not be read.
    bool IsOwnOwner(PSID owner) const {
        return owner != nullptr && !user_.empty() && (Same(owner, user_) || Same(owner, tokenOwner_));
    }
    bool IsTrusted(PSID sid) const {
        return IsOwnOwner(sid) || Same(sid, system_) || Same(sid, administrators_) || Same(sid, ownerRights_);
    }

private:
    static std::vector<BYTE> WellKnown(WELL_KNOWN_SID_TYPE type) {
        std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
        DWORD size = static_cast<DWORD>(sid.size());
        if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
        sid.resize(size);
        return sid;
    }
    static bool Same(PSID sid, const std::vector<BYTE>& known) {
        return !known.empty() && EqualSid(sid, const_cast<BYTE*>(known.data()));
    }
    std::vector<BYTE> user_;
    std::vector<BYTE> tokenOwner_;
    std::vector<BYTE> system_;
    std::vector<BYTE> administrators_;
    std::vector<BYTE> ownerRights_;  // OWNER RIGHTS: whoever owns the file, the user here
};

// The owner and the access list of an open file (read with the handle's READ_CONTROL).
class TFileSecurity {
public:
    explicit TFileSecurity(HANDLE file) {
        read_ = GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                &owner_, nullptr, &dacl_, nullptr, &descriptor_) == ERROR_SUCCESS;
    }
    ~TFileSecurity() {
        if (descriptor_ != nullptr) LocalFree(descriptor_);
    }
    TFileSecurity(const TFileSecurity&) = delete;
    TFileSecurity& operator=(const TFileSecurity&) = delete;

    bool Read() const { return read_; }
    PSID Owner() const { return owner_; }
    // nullptr: the file has no access list, and everybody may do everything.
    PACL Dacl() const { return dacl_; }

private:
    bool read_ = false;
    PSID owner_ = nullptr;
    PACL dacl_ = nullptr;
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// Whether an access list grants any of `rights` to a principal that is not trusted.
bool OthersMay(PACL dacl, DWORD rights, const TTrustedPrincipals& trusted) {
    if (dacl == nullptr) return true;
    GENERIC_MAPPING fileRights{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(dacl, i, &entry)) return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // An entry only for what is made inside a folder does not apply to the file itself.
        if ((header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        // Denials only take rights away.
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE)
            continue;
        // Any other kind of grant (for objects of a directory service) is not read: counted as others'.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE)
            return true;
        // Both kinds begin with the header, the rights and the identifier.
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        ACCESS_MASK granted = allowed->Mask;
        MapGenericMask(&granted, &fileRights);
        if ((granted & rights) != 0 && !trusted.IsTrusted(const_cast<DWORD*>(&allowed->SidStart)))
            return true;
    }
    return false;
}

// A file on a disk with one name, that is neither a folder nor a link or other reparse point.
bool IsSingleRegularFile(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
           info.nNumberOfLinks == 1;
}

// Gives the file an access list of its own, not inherited: all rights for the user, SYSTEM and the
// Administrators group, none for anybody else.
bool SetPrivateAccessList(HANDLE file, const TTrustedPrincipals& trusted) {
    // The stream's handle may read and write, not change the access list: a second handle of the same
    // open file may (no data rights, so no other opener's sharing stands in the way).
    const TFileHandle writer(reinterpret_cast<TFileHandle::TValue>(ReOpenFile(
        file, READ_CONTROL | WRITE_DAC, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0)));
    if (!writer.Valid()) return false;
    const std::vector<PSID> holders = trusted.Keepers();
    DWORD size = sizeof(ACL);
    for (PSID holder : holders) size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(holder);
    std::vector<BYTE> buffer(size);
    auto* acl = reinterpret_cast<PACL>(buffer.data());
    if (!InitializeAcl(acl, size, ACL_REVISION)) return false;
    for (PSID holder : holders)
        if (!AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, holder)) return false;
    return SetSecurityInfo(SystemHandle(writer), SE_FILE_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                           acl, nullptr) == ERROR_SUCCESS;
}

}  // namespace

TFilePrivacy FilePrivacy(const std::string& fileName) {
    // The entry itself: a link is opened as such, never followed, and a folder opens too, to be
    // refused below. Asking only for its security and attributes, no other opener's sharing refuses.
    const TFileHandle entry(reinterpret_cast<TFileHandle::TValue>(
        CreateFileW(detail::WidePath(fileName).c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr)));
    if (!entry.Valid()) {
        const int error = winapi::LastError();
        // As on Linux, a missing folder on the way is a missing entry; one we may not even look at
        // is somebody else's.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? TFilePrivacy::Missing
                                                                              : TFilePrivacy::Exposed;
    }
    const TTrustedPrincipals trusted;
    const TFileSecurity security(SystemHandle(entry));
    const bool own =
        security.Read() && IsSingleRegularFile(SystemHandle(entry)) && trusted.IsOwnOwner(security.Owner());
    return own && !OthersMay(security.Dacl(), kChangeRights, trusted) ? TFilePrivacy::Private
                                                                      : TFilePrivacy::Exposed;
}

bool ClaimPrivateFile(const TFileStream& file) {
    const auto handle = reinterpret_cast<HANDLE>(file.Handle());
    const TTrustedPrincipals trusted;
    const TFileSecurity security(handle);
    if (!security.Read() || !IsSingleRegularFile(handle) || !trusted.IsOwnOwner(security.Owner()))
        return false;
    if (!OthersMay(security.Dacl(), kAnyRight, trusted)) return true;
    return SetPrivateAccessList(handle, trusted);
}
