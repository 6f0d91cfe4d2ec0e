/*
 * Changes the access lists of files for tests and checks what they grant. GrantFileRights reads
 * the current list, merges one entry into it, writes it back and then has ListGrants read the file
 * again, since a write that reports success does not prove that the entry was kept.
 * SystemKeepsAccessLists takes the same path on a short-lived file of its own.
 * OthersHaveFileRights goes the other way and looks for an entry whose SID is not among a few
 * expected ones.
 */
#include "tests/support/system/win/FileRights.h"

#include <memory>
#include <vector>

#include "platform/files/win/WidePath.h"
#include "platform/sysutils/win/ProcessToken.h"

namespace {

// Frees what the security calls allocate.
struct TLocalFree {
    void operator()(void* memory) const { LocalFree(memory); }
};

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    // The buffer has the largest size a SID can have, so one call is enough. The call sets size to
    // the bytes used, for example 12 for WinWorldSid, and the vector is cut to that. An empty
    // vector means failure.
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

bool SameSid(PSID sid, std::vector<BYTE>& known) {
    // An empty vector is a SID that could not be made; it matches nobody and never reaches
    // EqualSid.
    return !known.empty() && EqualSid(sid, known.data());
}

// Whether the file's access list grants the principal all of `rights` in one entry.
bool ListGrants(const std::wstring& wide, std::vector<BYTE>& sid, DWORD rights) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    // The list points into the descriptor's memory, so the descriptor must live until the loop is
    // done, and the list is not freed separately.
    const std::unique_ptr<void, TLocalFree> owned(descriptor);
    if (list == nullptr) return false;
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) return false;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        // The SID lies inside the entry, beginning at SidStart. The mask must hold every bit asked
        // for: with rights 0x40002, an entry of 0x2 gives 0x2 and does not count.
        if (allowed->Header.AceType == ACCESS_ALLOWED_ACE_TYPE &&
            SameSid(const_cast<DWORD*>(&allowed->SidStart), sid) && (allowed->Mask & rights) == rights)
            return true;
    }
    return false;
}

}  // namespace

bool GrantFileRights(const std::string& name, WELL_KNOWN_SID_TYPE principal, DWORD rights) {
    std::wstring wide = detail::WidePath(name);
    PACL old = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const std::unique_ptr<void, TLocalFree> ownedDescriptor(descriptor);
    std::vector<BYTE> sid = WellKnownSid(principal);
    if (sid.empty()) return false;
    EXPLICIT_ACCESS_W grant{};
    grant.grfAccessPermissions = rights;
    // GRANT_ACCESS adds to what the principal has already; SET_ACCESS would replace it.
    grant.grfAccessMode = GRANT_ACCESS;
    grant.grfInheritance = NO_INHERITANCE;
    grant.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    grant.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    // With TRUSTEE_IS_SID this field is read as a pointer to a SID, not as a name, so sid must
    // outlive the call below.
    grant.Trustee.ptstrName = reinterpret_cast<LPWSTR>(sid.data());
    PACL added = nullptr;
    if (SetEntriesInAclW(1, &grant, old, &added) != ERROR_SUCCESS) return false;
    // The merged list is an allocation of its own, freed separately from the descriptor that holds
    // the old one.
    const std::unique_ptr<ACL, TLocalFree> ownedList(added);
    // Wine keeps only what Unix modes can say: an entry it drops is no grant.
    return SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                 added, nullptr) == ERROR_SUCCESS &&
           ListGrants(wide, sid, rights);
}

bool SystemKeepsAccessLists(const std::string& probeName) {
    {
        // CREATE_NEW fails when the file exists, so a file that was there before is neither
        // changed nor deleted.
        HANDLE probe = CreateFileW(detail::WidePath(probeName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) return false;
        // The handle shares nothing, so the file could not be deleted below while it was open.
        CloseHandle(probe);
    }
    const bool kept = GrantFileRights(probeName, WinBuiltinUsersSid, FILE_WRITE_DATA | WRITE_DAC);
    DeleteFileW(detail::WidePath(probeName).c_str());
    return kept;
}

bool RemoveAccessList(const std::string& name) {
    std::wstring wide = detail::WidePath(name);
    // A null list lets everybody in, unlike an empty list, which lets nobody in. The PROTECTED
    // flag keeps the folder's inheritable entries from being put in its place.
    return SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                                 nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool OthersHaveFileRights(const std::string& name) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(detail::WidePath(name).c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                              nullptr, nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    const std::unique_ptr<void, TLocalFree> owned(descriptor);
    if (list == nullptr) return true;
    std::vector<std::vector<BYTE>> trusted = {
        detail::ProcessTokenSid(TokenUser), detail::ProcessTokenSid(TokenOwner),
        WellKnownSid(WinLocalSystemSid), WellKnownSid(WinBuiltinAdministratorsSid),
        WellKnownSid(WinCreatorOwnerRightsSid)};
    for (DWORD i = 0; i < list->AceCount; ++i) {
        void* entry = nullptr;
        // An entry that cannot be read counts as a right of others, so false is returned only
        // after the whole list has been walked.
        if (!GetAce(list, i, &entry)) return true;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        // Entries that deny grant nothing, and inherit-only entries apply to children, not to this
        // file.
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
            (allowed->Header.AceFlags & INHERIT_ONLY_ACE) != 0)
            continue;
        const PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        bool known = false;
        for (auto& trustedSid : trusted) known = known || SameSid(sid, trustedSid);
        if (!known && allowed->Mask != 0) return true;
    }
    return false;
}
