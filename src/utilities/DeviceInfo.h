// CDeviceInfo: the facts of the device the program adapts to (Pocket PC or
// Smartphone, phone, keyboard, East-Asian language), the one-line device
// description, and the memory, storage and storage-card figures.
#pragma once

#include <atomic>

#include "platform/kernel.h"

struct CStorageCardInfo {
    WCHAR name[MAX_PATH];
    // Full 64-bit figures: cards of 4 GB and more are common.
    ULONGLONG totalBytes;
    ULONGLONG freeBytes;
    LONG percentFree;  // 0..100
};

class CDeviceInfo {
public:
    CDeviceInfo();

    BOOL IsPocketPC() const { return isPocketPC; }
    BOOL IsSmartphone() const { return isSmartphone; }
    BOOL IsEastAsian() const { return eastAsian; }
    BOOL IsJapanese() const { return japanese; }
    const WCHAR* GetPlatformType() const { return platformType; }
    const WCHAR* GetOemInfo() const { return oemInfo; }
    const OSVERSIONINFOW& GetOsVersion() const { return osVersion; }

    // Worked out on first use and kept; safe from painter threads.
    BOOL HasPhone();
    BOOL HasKeyboard();
    BOOL CanRotateScreen() const;
    BOOL IsLandscape() const;
    BOOL IsSquare() const;
    // The one-line description; the text lives in this object.
    const WCHAR* GetDescription();
    BOOL AllowsUnsignedApps() const;

    // Each output may be null. Percentages are worked out in 64 bits.
    void GetMemoryStatus(DWORD* total, DWORD* available, DWORD* percentAvailable, MEMORYSTATUS* copy) const;
    void GetStoreStatus(DWORD* size, DWORD* freeBytes, DWORD* percentFree) const;
    int GetStorageCards(CStorageCardInfo* cards, int capacity) const;

    static void FormatByteSize(ULONGLONG bytes, WCHAR* out, size_t outChars);
    static constexpr size_t kDescriptionChars = 640;

private:
    WCHAR platformType[130];  // 260 bytes
    WCHAR oemInfo[130];       // 260 bytes
    OSVERSIONINFOW osVersion;
    BOOL isPocketPC;
    BOOL isSmartphone;
    // 0 not yet known, 1 no, 2 yes.
    std::atomic<int> phoneState;
    BOOL eastAsian;
    BOOL japanese;
    std::atomic<int> keyboardState;
    WCHAR description[kDescriptionChars];
};
